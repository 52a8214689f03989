import { defineConfig } from 'vite';
import { fileURLToPath } from 'node:url';

// The script the journal and import benchmark loads into the app page, as one self-contained file
// in build/bench-journal/ (a library build inlines the workbook library's chunk).
export default defineConfig({
  resolve: { alias: { '@': fileURLToPath(new URL('../../ui', import.meta.url)) } },
  logLevel: 'warn',
  build: {
    outDir: fileURLToPath(new URL('../../build/bench-journal', import.meta.url)),
    emptyOutDir: true,
    minify: true,
    lib: {
      entry: fileURLToPath(new URL('./measure.ts', import.meta.url)),
      formats: ['iife'],
      name: 'pondwiseJournalBench',
      fileName: () => 'measure.js',
    },
  },
});
