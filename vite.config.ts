import { defineConfig, loadEnv, type Plugin } from 'vite';
import react from '@vitejs/plugin-react';
import tailwindcss from '@tailwindcss/vite';
import { fileURLToPath } from 'node:url';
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

// The bundle is built once into dist-desktop/ and embedded into the host at build time.
// SUPABASE_URL and SUPABASE_PUBLISHABLE_KEY are fixed here, at build time.
export default defineConfig(({ mode }) => ({
  root: fileURLToPath(new URL('./ui', import.meta.url)),
  envDir,
  envPrefix: ['VITE_', 'SUPABASE_'],
  plugins: [react(), tailwindcss(), contentPolicyMeta(loadEnv(mode, envDir, 'SUPABASE_').SUPABASE_URL ?? '')],
  resolve: { alias: { '@': fileURLToPath(new URL('./ui', import.meta.url)) } },
  // The PDF worker loads the writer, the text engine and each script's face as chunks of their own, on
  // demand, which only module workers can.
  worker: { format: 'es' },
  build: {
    outDir: fileURLToPath(new URL('./dist-desktop', import.meta.url)),
    emptyOutDir: true,
    assetsInlineLimit: 0,
  },
}));
