import { defineConfig } from 'vite';
import { fileURLToPath } from 'node:url';

// The two scripts the register benchmark loads into the app page, each as one self-contained
// file in build/bench-registers/: BENCH_ENTRY=seed (generator and store) or measure (no imports).
const entry = process.env.BENCH_ENTRY ?? 'measure';

export default defineConfig({
  resolve: { alias: { '@': fileURLToPath(new URL('../../ui', import.meta.url)) } },
  logLevel: 'warn',
  build: {
    outDir: fileURLToPath(new URL('../../build/bench-registers', import.meta.url)),
    emptyOutDir: false,
    minify: true,
    lib: {
      entry: fileURLToPath(new URL(`./${entry}.ts`, import.meta.url)),
      formats: ['iife'],
      name: `pondwiseBench_${entry}`,
      fileName: () => `${entry}.js`,
    },
  },
});
