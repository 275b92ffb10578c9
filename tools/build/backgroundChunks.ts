// Writes into the start-up script the files of the screens it loads on demand
// (their chunks and what those import), so the interface can fetch them in the
// background without running them.
import type { Plugin, Rolldown } from "vite";
import { BACKGROUND_CHUNKS_MARK } from "../../ui/frame/backgroundChunks";

type Chunks = Map<string, Rolldown.OutputChunk>;

function staticClosure(chunks: Chunks, start: string, into: Set<string>): void {
  if (into.has(start)) return;
  into.add(start);
  for (const next of chunks.get(start)?.imports ?? []) staticClosure(chunks, next, into);
}

/**
 * The files of the chunks `entry` imports on demand for the given modules, with
 * what those import, in import order, without the files it loads at start.
 */
export function backgroundFiles(chunks: Chunks, entry: string, modules: readonly string[]): string[] {
  const atStart = new Set<string>();
  staticClosure(chunks, entry, atStart);
  const later = new Set<string>();
  for (const module of modules) {
    const lazy = chunks.get(entry)?.dynamicImports.find((file) => chunks.get(file)?.facadeModuleId === module);
    if (!lazy) throw new Error(`the start-up script does not load ${module} on demand`);
    staticClosure(chunks, lazy, later);
  }
  return [...later].filter((file) => !atStart.has(file) && chunks.has(file));
}

/** Replaces the one quoted mark in `code` by a string literal of the files as JSON. */
export function writeBackgroundFiles(code: string, files: readonly string[]): string {
  const mark = new RegExp(`(["'\`])${BACKGROUND_CHUNKS_MARK}\\1`, "g");
  const found = code.match(mark)?.length ?? 0;
  if (found !== 1) throw new Error(`the start-up script holds the background-chunk mark ${found} times, not once`);
  return code.replace(mark, () => JSON.stringify(JSON.stringify(files)));
}

/** `modules`: absolute paths of the screens to fetch in the background. */
export function backgroundChunks(modules: readonly string[], base = "/"): Plugin {
  return {
    name: "kovaplan-background-chunks",
    apply: "build",
    generateBundle(_options, bundle) {
      const chunks: Chunks = new Map();
      for (const file of Object.values(bundle)) if (file.type === "chunk") chunks.set(file.fileName, file);
      for (const chunk of chunks.values()) {
        if (!chunk.isEntry) continue;
        const files = backgroundFiles(chunks, chunk.fileName, modules).map((file) => base + file);
        chunk.code = writeBackgroundFiles(chunk.code, files);
      }
    },
  };
}
