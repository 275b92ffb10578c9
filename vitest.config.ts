import { defineConfig } from "vitest/config";
import react from "@vitejs/plugin-react";

// Projects: "unit" runs component and module tests in jsdom; "browser" drives
// Debian's Chromium against a built dist; "host" and "e2e" start the real
// kovaplan executable under Xvfb; "package" checks the installable package.
export default defineConfig({
  plugins: [react()],
  test: {
    projects: [
      {
        extends: true,
        test: {
          name: "unit",
          environment: "jsdom",
          include: ["ui/**/*.test.{ts,tsx}", "tools/**/*.test.ts", "packaging/**/*.test.ts"],
          setupFiles: ["tests/support/jsdom-setup.ts"],
        },
      },
      {
        test: {
          name: "browser",
          environment: "node",
          include: ["tests/browser/**/*.test.ts"],
          testTimeout: 60_000,
          hookTimeout: 60_000,
          fileParallelism: false,
        },
      },
      {
        test: {
          name: "host",
          environment: "node",
          include: ["tests/host/**/*.test.ts"],
          testTimeout: 120_000,
          hookTimeout: 120_000,
          fileParallelism: false,
        },
      },
      {
        test: {
          name: "e2e",
          environment: "node",
          include: ["tests/e2e/**/*.test.ts"],
          testTimeout: 180_000,
          hookTimeout: 180_000,
          fileParallelism: false,
        },
      },
      {
        test: {
          name: "package",
          environment: "node",
          include: ["tests/package/**/*.test.ts"],
          testTimeout: 300_000,
          hookTimeout: 300_000,
          fileParallelism: false,
        },
      },
    ],
  },
});
