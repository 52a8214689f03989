import { defineConfig } from 'vite';
import react from '@vitejs/plugin-react';
import tailwindcss from '@tailwindcss/vite';
import { fileURLToPath } from 'node:url';

// The bundle is built once into dist-desktop/ and embedded into the host at build time.
// SUPABASE_URL and SUPABASE_PUBLISHABLE_KEY are fixed here, at build time.
export default defineConfig({
  root: fileURLToPath(new URL('./ui', import.meta.url)),
  envDir: fileURLToPath(new URL('.', import.meta.url)),
  envPrefix: ['VITE_', 'SUPABASE_'],
  plugins: [react(), tailwindcss()],
  resolve: { alias: { '@': fileURLToPath(new URL('./ui', import.meta.url)) } },
  build: {
    outDir: fileURLToPath(new URL('./dist-desktop', import.meta.url)),
    emptyOutDir: true,
    assetsInlineLimit: 0,
  },
});
