import { MM_TO_PX, type MarginBox, type Orientation, type PageFormat } from "./options";

/** Paper sizes in points, portrait. */
export const PAGE_FORMATS_PT: Record<PageFormat, readonly [number, number]> = {
  A3: [841.89, 1190.55],
  A4: [595.28, 841.89],
  A5: [419.53, 595.28],
  letter: [612, 792],
  legal: [612, 1008],
};

export const PT_PER_MM = 72 / 25.4;

export function pageSizePt(format: PageFormat, orientation: Orientation): { width: number; height: number } {
  const size = PAGE_FORMATS_PT[format];
  if (!size) throw new RangeError(`Unknown page format: ${String(format)}`);
  const [w, h] = size;
  return orientation === "landscape" ? { width: Math.max(w, h), height: Math.min(w, h) } : { width: w, height: h };
}

export function pageSizeMm(format: PageFormat, orientation: Orientation): { width: number; height: number } {
  const { width, height } = pageSizePt(format, orientation);
  return { width: (width * 25.4) / 72, height: (height * 25.4) / 72 };
}

export interface Band {
  /** First image row of the band (may be fractional). */
  top: number;
  /** Rows of the image the band covers (may be fractional). */
  height: number;
  /** Height of the band's own image: the whole rows of `height`. */
  pixelHeight: number;
  /** Placement on its page in millimetres. */
  x: number;
  y: number;
  width: number;
  heightMm: number;
}

export interface PagePlan {
  /** Fit factor: how much the capture is scaled down to the available width. */
  fit: number;
  /** Band height in image pixels. */
  bandHeight: number;
  bands: Band[];
}

/**
 * Cuts an image of `width` × `height` pixels, captured at `scale` image pixels
 * per CSS pixel, into bands that fill a page of `page` millimetres inside
 * `margin`. A capture wider than the available width is scaled to fit it; a
 * narrower one is placed at 1 CSS px = 1/k mm.
 */
export function planPages(
  width: number,
  height: number,
  scale: number,
  page: { width: number; height: number },
  margin: MarginBox,
): PagePlan {
  const k = MM_TO_PX;
  const availableWidth = (page.width - margin.left - margin.right) * k;
  const availableHeight = (page.height - margin.top - margin.bottom) * k;
  if (!(availableWidth > 0 && availableHeight > 0)) throw new RangeError("The margins leave no room on the page");
  const naturalWidth = width / scale;
  const fit = naturalWidth > availableWidth ? naturalWidth / availableWidth : 1;
  const bandHeight = availableHeight * scale * fit;
  const count = Math.ceil(height / bandHeight);
  const mmPerPixel = 1 / (scale * k * fit);

  const bands: Band[] = [];
  for (let i = 1; i <= count; i++) {
    const top = bandHeight * (i - 1);
    const h = height < bandHeight ? height : Math.min(height - top, bandHeight);
    const pixelHeight = Math.floor(h);
    // A last band of less than one row has no image to place; it gets no page.
    if (pixelHeight < 1) continue;
    bands.push({
      top,
      height: h,
      pixelHeight,
      x: margin.left,
      y: margin.top,
      width: width * mmPerPixel,
      heightMm: pixelHeight * mmPerPixel,
    });
  }
  return { fit, bandHeight, bands };
}
