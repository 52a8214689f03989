import { defineConfig } from 'vite';
import react from '@vitejs/plugin-react';
import tailwindcss from '@tailwindcss/vite';
import { fileURLToPath } from 'node:url';

// The "All branches" dashboard benchmark as one script and one style sheet, injected into a blank document of
// the app's origin (the desktop window serves only its own bundle); built into build/bench-all-branches/.
export default defineConfig({
  plugins: [react(), tailwindcss()],
  resolve: { alias: { '@': fileURLToPath(new URL('../../ui', import.meta.url)) } },
  define: { 'process.env.NODE_ENV': '"production"' },
  logLevel: 'warn',
  build: {
    outDir: fileURLToPath(new URL('../../build/bench-all-branches', import.meta.url)),
    emptyOutDir: true,
    cssCodeSplit: false,
    lib: { entry: fileURLToPath(new URL('./main.tsx', import.meta.url)), formats: ['iife'], name: 'AllBranchesBench', fileName: () => 'bench.js' },
    rollupOptions: { output: { assetFileNames: 'bench[extname]' } },
  },
});
