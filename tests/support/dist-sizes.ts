import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";

// Sizes as the host stores the files: Brotli at the highest quality.
export function brotliSize(data: Buffer): number {
  return zlib.brotliCompressSync(data, {
    params: {
      [zlib.constants.BROTLI_PARAM_QUALITY]: 11,
      [zlib.constants.BROTLI_PARAM_SIZE_HINT]: data.length,
    },
  }).length;
}

export function filesUnder(dir: string): string[] {
  return fs.readdirSync(dir, { withFileTypes: true }).flatMap((entry) => {
    const full = path.join(dir, entry.name);
    return entry.isDirectory() ? filesUnder(full) : [full];
  });
}

/** Dist-relative key of a file, as the entry page refers to it. */
export function distKey(dist: string, file: string): string {
  return "/" + path.relative(dist, file).split(path.sep).join("/");
}

/** What the entry page loads before anything shows. */
export interface StartUpFiles {
  scripts: string[];
  sheets: string[];
  all: string[];
}

export function startUpFiles(dist: string): StartUpFiles {
  const html = fs.readFileSync(path.join(dist, "index.html"), "utf8");
  const scripts = [...html.matchAll(/<script\b[^>]*\bsrc="([^"]+)"/g)].map((m) => m[1]);
  const sheets = [...html.matchAll(/<link\b[^>]*\brel="stylesheet"[^>]*\bhref="([^"]+)"/g)].map((m) => m[1]);
  const preloads = [...html.matchAll(/<link\b[^>]*\brel="modulepreload"[^>]*\bhref="([^"]+)"/g)].map((m) => m[1]);
  return { scripts, sheets, all: ["/index.html", ...scripts, ...sheets, ...preloads] };
}

export const kb = (n: number) => `${(n / 1000).toFixed(1)} kB`;
