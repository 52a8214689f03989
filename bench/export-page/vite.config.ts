import { defineConfig } from 'vite';
import { fileURLToPath } from 'node:url';

// A bare page that exports a long report as .xlsx the way the reports screen does; built into build/bench-export/.
export default defineConfig({
  root: fileURLToPath(new URL('.', import.meta.url)),
  resolve: { alias: { '@': fileURLToPath(new URL('../../ui', import.meta.url)) } },
  logLevel: 'warn',
  build: {
    outDir: fileURLToPath(new URL('../../build/bench-export', import.meta.url)),
    emptyOutDir: true,
    chunkSizeWarningLimit: 2000,
  },
});
