import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";

// Saved PDFs examined with poppler's tools (pdfinfo, pdfimages, pdftotext, pdftoppm).

export function pdfInfo(file: string) {
  const info = execFileSync("pdfinfo", [file], { encoding: "utf8" });
  const field = (name: string) => new RegExp(`^${name}:\\s*(.*)$`, "m").exec(info)?.[1] ?? "";
  const images = execFileSync("pdfimages", ["-list", file], { encoding: "utf8" })
    .split("\n")
    .slice(2)
    .filter((l) => l.trim())
    .map((l) => l.trim().split(/\s+/))
    .map((c) => ({ page: Number(c[0]), type: c[2], width: Number(c[3]), height: Number(c[4]), enc: c[8] }));
  const text = execFileSync("pdftotext", [file, "-"], { encoding: "utf8" });
  const raw = fs.readFileSync(file).toString("latin1");
  return { pages: Number(field("Pages")), size: field("Page size"), version: field("PDF version"), images, text, raw };
}

/** Page n of `file` rendered at `dpi` as RGB pixels, with probes that take millimetres. */
export function renderPage(file: string, n: number, scratch: string, dpi = 36) {
  const out = path.join(scratch, `page-${n}-${Math.random().toString(36).slice(2)}`);
  execFileSync("pdftoppm", ["-r", String(dpi), "-f", String(n), "-l", String(n), "-singlefile", file, out]);
  const ppm = fs.readFileSync(`${out}.ppm`);
  fs.rmSync(`${out}.ppm`, { force: true });
  const header = /^P6\s+(\d+)\s+(\d+)\s+255\s/.exec(ppm.subarray(0, 40).toString("latin1"))!;
  const width = Number(header[1]);
  const height = Number(header[2]);
  const data = ppm.subarray(header[0].length);
  const mmToPx = (mm: number) => Math.round((mm / 25.4) * dpi);
  /** Share of pixels in a box given in mm that pass `test`. */
  const shareOf = (x0: number, y0: number, x1: number, y1: number, test: (i: number) => boolean) => {
    let hits = 0;
    let all = 0;
    for (let y = mmToPx(y0); y < mmToPx(y1); y++)
      for (let x = mmToPx(x0); x < mmToPx(x1); x++) {
        all++;
        if (test((y * width + x) * 3)) hits++;
      }
    return hits / all;
  };
  return {
    width,
    height,
    at(xMm: number, yMm: number) {
      const i = (mmToPx(yMm) * width + mmToPx(xMm)) * 3;
      return [data[i], data[i + 1], data[i + 2]];
    },
    /** Share of pixels within `tolerance` of an RGB colour. */
    share(x0: number, y0: number, x1: number, y1: number, rgb: number[], tolerance = 24) {
      return shareOf(x0, y0, x1, y1, (i) => rgb.every((c, k) => Math.abs(data[i + k] - c) <= tolerance));
    },
    /** Share of non-white pixels. */
    ink(x0: number, y0: number, x1: number, y1: number) {
      return shareOf(x0, y0, x1, y1, (i) => data[i] < 235 || data[i + 1] < 235 || data[i + 2] < 235);
    },
  };
}

/** The bar colours of the report's first and last chart as the page computes them. */
export const BAR_COLOURS_SCRIPT = `return (() => {
  const fills = [...document.querySelectorAll("#report .recharts-bar-rectangle path")].map((p) =>
    getComputedStyle(p).fill.match(/\\d+/g).slice(0, 3).map(Number));
  return [fills[0], fills[fills.length - 1]];
})()`;
