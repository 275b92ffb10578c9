import path from "node:path";
import { fileURLToPath } from "node:url";

// From the module URL so plain ES-module runs (tsx, benchmarks) work as well as vitest.
export const repoRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");

// The dist the browser tests serve: the test build made by the README's test
// command, whose service addresses point at the local stand-ins below.
export const distDir = path.resolve(process.env.KOVAPLAN_DIST ?? path.join(repoRoot, "build/test-build/dist"));

// Fixed loopback ports the test build's settings point at. Only the real
// window's tests listen on them; Chromium is routed to stand-ins on free ports.
export const ports = {
  solar: 47811,
  map: 47812,
  reportTool: 47813,
} as const;
