import { defineConfig } from 'vitest/config';
import react from '@vitejs/plugin-react';
import { fileURLToPath } from 'node:url';

// Unit and integration suites: pure modules, stores on fake-indexeddb, components on jsdom,
// the auth contract and gateway suites against a real pondwise-authd, and the cloud copy's SQL
// against a real PostgreSQL.
export default defineConfig({
  plugins: [react()],
  resolve: { alias: { '@': fileURLToPath(new URL('./ui', import.meta.url)) } },
  test: {
    include: ['ui/**/*.test.{ts,tsx}', 'tests/integration/**/*.test.{ts,tsx}', 'authd/tests/contract/**/*.test.ts', 'cloud/tests/**/*.test.ts'],
    environment: 'node',
    globalSetup: ['tests/setup/pdf-font.ts'],
    testTimeout: 20000,
  },
});
