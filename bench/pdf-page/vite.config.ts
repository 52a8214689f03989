import { defineConfig } from 'vite';
import { fileURLToPath } from 'node:url';

// A bare page that exports a long report PDF the way the reports screen does; built into build/bench-pdf/.
export default defineConfig({
  root: fileURLToPath(new URL('.', import.meta.url)),
  resolve: { alias: { '@': fileURLToPath(new URL('../../ui', import.meta.url)) } },
  logLevel: 'warn',
  worker: { format: 'es' },
  build: {
    outDir: fileURLToPath(new URL('../../build/bench-pdf', import.meta.url)),
    emptyOutDir: true,
    chunkSizeWarningLimit: 2000,
  },
});
