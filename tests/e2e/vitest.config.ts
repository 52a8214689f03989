import { defineConfig } from 'vitest/config';

// End-to-end journeys: Debian Chromium through playwright-core against build/pondwise --serve and a
// real pondwise-authd, and the desktop window under Xvfb. One file at a time: they share the auth port.
export default defineConfig({
  test: {
    include: ['tests/e2e/**/*.test.ts'],
    environment: 'node',
    fileParallelism: false,
    testTimeout: 60000,
    hookTimeout: 60000,
    passWithNoTests: true,
  },
});
