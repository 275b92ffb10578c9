import type { Band } from "./pageLayout";

/** Whether every RGBA pixel of `pixels` is `reference` (four bytes). */
export function allPixelsAre(pixels: Uint8ClampedArray, reference: ArrayLike<number>): boolean {
  const [r, g, b, a] = [reference[0], reference[1], reference[2], reference[3]];
  for (let i = 0; i < pixels.length; i += 4) {
    if (pixels[i] !== r || pixels[i + 1] !== g || pixels[i + 2] !== b || pixels[i + 3] !== a) return false;
  }
  return true;
}

/** `bands` without those at the end that hold only background; the first band always stays. */
export function withoutTrailingBlank<T>(bands: readonly T[], isBlank: (band: T) => boolean): T[] {
  let end = bands.length;
  while (end > 1 && isBlank(bands[end - 1])) end--;
  return bands.slice(0, end);
}

// Rows read at a time, so a tall band is not held in memory twice.
const STRIP_ROWS = 256;

/** Whether the capture's rows under `band` hold one colour only (the paper, with nothing on it). */
export function bandIsBlank(source: HTMLCanvasElement, band: Band): boolean {
  const ctx = source.getContext("2d");
  if (!ctx) return false;
  const first = Math.floor(band.top);
  const end = Math.min(source.height, Math.ceil(band.top + band.height));
  if (end <= first) return true;
  const reference = ctx.getImageData(0, first, 1, 1).data;
  for (let top = first; top < end; top += STRIP_ROWS) {
    const rows = Math.min(STRIP_ROWS, end - top);
    if (!allPixelsAre(ctx.getImageData(0, top, source.width, rows).data, reference)) return false;
  }
  return true;
}
