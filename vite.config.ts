import { defineConfig, loadEnv, type Plugin } from 'vite';
import react from '@vitejs/plugin-react';
import tailwindcss from '@tailwindcss/vite';
import { fileURLToPath } from 'node:url';
import { readFileSync } from 'node:fs';
import { parse } from '@formatjs/icu-messageformat-parser';
import { contentPolicy } from './ui/frame/content-policy';

const envDir = fileURLToPath(new URL('.', import.meta.url));

/** Writes the content policy into the built entry page (the dev server's own inline scripts would break under it). */
function contentPolicyMeta(authServiceUrl: string): Plugin {
  return {
    name: 'pondwise-content-policy',
    apply: 'build',
    transformIndexHtml: () => [
      {
        tag: 'meta',
        attrs: { 'http-equiv': 'Content-Security-Policy', content: contentPolicy(authServiceUrl) },
        injectTo: 'head-prepend',
      },
    ],
  };
}

/**
 * Hands the message catalogues to the bundle already parsed, so the page formats them without
 * carrying a message parser (the runtime takes the parser-free build of its own package).
 */
function compiledCatalogues(): Plugin {
  const catalogue = /\/ui\/i18n\/catalogues\/[\w-]+\.json$/;
  return {
    name: 'pondwise-catalogues',
    enforce: 'pre',
    apply: 'build',
    load(id) {
      if (!catalogue.test(id)) return null;
      const entries = JSON.parse(readFileSync(id, 'utf8')) as Record<string, string | { defaultMessage: string }>;
      const parsed = Object.fromEntries(
        Object.entries(entries).map(([key, entry]) => [key, parse(typeof entry === 'string' ? entry : entry.defaultMessage, { ignoreTag: true })]),
      );
      return JSON.stringify(parsed);
    },
  };
}

// The bundle is built once into dist-desktop/ and embedded into the host at build time.
// SUPABASE_URL and SUPABASE_PUBLISHABLE_KEY are fixed here, at build time.
export default defineConfig(({ mode }) => ({
  root: fileURLToPath(new URL('./ui', import.meta.url)),
  envDir,
  envPrefix: ['VITE_', 'SUPABASE_'],
  plugins: [compiledCatalogues(), react(), tailwindcss(), contentPolicyMeta(loadEnv(mode, envDir, 'SUPABASE_').SUPABASE_URL ?? '')],
  resolve: {
    alias: [
      { find: '@', replacement: fileURLToPath(new URL('./ui', import.meta.url)) },
      ...(mode === 'production'
        ? [{ find: /^@formatjs\/icu-messageformat-parser$/, replacement: fileURLToPath(new URL('./node_modules/@formatjs/icu-messageformat-parser/no-parser.js', import.meta.url)) }]
        : []),
    ],
  },
  // The PDF worker loads the writer, the text engine and each script's face as chunks of their own, on
  // demand, which only module workers can.
  worker: { format: 'es' },
  build: {
    outDir: fileURLToPath(new URL('./dist-desktop', import.meta.url)),
    emptyOutDir: true,
    assetsInlineLimit: 0,
  },
}));
