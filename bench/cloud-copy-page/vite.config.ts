import { defineConfig } from 'vite';
import { fileURLToPath } from 'node:url';

// The cloud copy benchmark as one classic script, so a driver can run it inside any page of a real
// origin: a bare page served to Chromium, or the desktop window's own entry page.
export default defineConfig({
  resolve: { alias: { '@': fileURLToPath(new URL('../../ui', import.meta.url)) } },
  logLevel: 'warn',
  build: {
    outDir: fileURLToPath(new URL('../../build/bench-cloud-copy', import.meta.url)),
    emptyOutDir: true,
    minify: true,
    lib: {
      entry: fileURLToPath(new URL('./main.ts', import.meta.url)),
      formats: ['iife'],
      name: 'PondwiseCloudCopyBench',
      fileName: () => 'cloud-copy-bench.js',
    },
  },
});
