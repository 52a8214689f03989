import { defineConfig } from 'vite';
import { fileURLToPath } from 'node:url';

// A bare page that runs the store write benchmark in the browser; built into build/bench-data/.
export default defineConfig({
  root: fileURLToPath(new URL('.', import.meta.url)),
  resolve: { alias: { '@': fileURLToPath(new URL('../../ui', import.meta.url)) } },
  logLevel: 'warn',
  build: {
    outDir: fileURLToPath(new URL('../../build/bench-data', import.meta.url)),
    emptyOutDir: true,
  },
});
