import path from "node:path";
import { build } from "vite";
import react from "@vitejs/plugin-react";
import tailwindcss from "tailwindcss";
import autoprefixer from "autoprefixer";
import tailwindConfig from "../../tailwind.config";
import { repoRoot } from "./paths";

const harnessDir = path.join(repoRoot, "tests/support/kit-harness");

// Builds the kit harness page with the interface's own style sheet and theme
// tokens, into a git-ignored directory of its own; returns that directory.
export async function buildKitHarness(outDir = path.join(repoRoot, "build-kit/harness")): Promise<string> {
  await build({
    configFile: false,
    root: harnessDir,
    logLevel: "warn",
    plugins: [react()],
    css: {
      postcss: {
        plugins: [
          tailwindcss({
            ...tailwindConfig,
            content: [path.join(repoRoot, "ui/**/*.{ts,tsx,html}"), path.join(harnessDir, "**/*.{ts,tsx,html}")],
          }),
          autoprefixer(),
        ],
      },
    },
    build: { outDir, emptyOutDir: true, target: "es2022", reportCompressedSize: false },
  });
  return outDir;
}
