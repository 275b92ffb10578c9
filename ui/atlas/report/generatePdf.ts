import { bandIsBlank, withoutTrailingBlank } from "./blankBands";
import { captureElement } from "./capture";
import { defaultFilename, mergeOptions, type PdfOptions } from "./options";
import { pageSizeMm, planPages, type Band } from "./pageLayout";
import { PdfDocument } from "./pdfWriter";

export { Margin, Resolution, MM_TO_PX, mergeOptions, type PdfOptions } from "./options";
export { PdfDocument } from "./pdfWriter";

/** Performance marks of one build, read by the benchmarks. */
export const PDF_MEASURES = {
  capture: "kovaplan-pdf-capture",
  encode: "kovaplan-pdf-encode",
  assemble: "kovaplan-pdf-assemble",
} as const;

function measure(name: string, start: number) {
  try {
    performance.measure(name, { start, end: performance.now() });
  } catch {
    // Timing is diagnostic only.
  }
}

function toBlob(canvas: HTMLCanvasElement, type: string, quality: number): Promise<Blob> {
  return new Promise((resolve, reject) => {
    canvas.toBlob((blob) => (blob ? resolve(blob) : reject(new Error("The page image could not be encoded"))), type, quality);
  });
}

/** Copies one band of the capture into an image of its own and encodes it. */
async function encodeBand(source: HTMLCanvasElement, band: Band, type: string, quality: number): Promise<Uint8Array> {
  let image = source;
  // A band that is the whole capture needs no copy.
  if (!(band.top === 0 && band.pixelHeight === source.height)) {
    image = document.createElement("canvas");
    image.width = source.width;
    image.height = band.pixelHeight;
    const ctx = image.getContext("2d");
    if (!ctx) throw new Error("No 2D canvas context");
    ctx.fillStyle = "#ffffff";
    ctx.fillRect(0, 0, image.width, image.height);
    ctx.drawImage(source, 0, band.top, source.width, band.height, 0, 0, source.width, band.height);
  }
  const blob = await toBlob(image, type, quality);
  if (image !== source) image.width = image.height = 0;
  return new Uint8Array(await blob.arrayBuffer());
}

/**
 * Captures the element that `target` returns and writes it as a PDF of
 * image-only pages. Returns the document (after it was saved, for "save"), or
 * nothing when there is no element.
 */
export async function generatePdf(
  target: () => HTMLElement | null | undefined,
  options: PdfOptions = {},
): Promise<PdfDocument | undefined> {
  const settings = mergeOptions(options);
  const element = target();
  if (!element) {
    console.error("Unable to get the target element.");
    return undefined;
  }

  const scale = settings.resolution;
  let started = performance.now();
  const canvas = await captureElement(element, {
    scale,
    useCORS: settings.canvas.useCORS,
    logging: settings.canvas.logging,
    overrides: settings.overrides.canvas,
  });
  measure(PDF_MEASURES.capture, started);

  started = performance.now();
  const { format, orientation, margin } = settings.page;
  const doc = new PdfDocument({ ...settings.overrides.pdf, format, orientation, unit: "mm" });
  const plan = planPages(canvas.width, canvas.height, scale, pageSizeMm(format, orientation), margin);
  // A page that would show only paper (the bottom padding cut off) is left out.
  const bands = withoutTrailingBlank(plan.bands, (band) => bandIsBlank(canvas, band));
  // Bands are encoded side by side; the encoder may use other threads.
  const images = await Promise.all(
    bands.map((band) => encodeBand(canvas, band, settings.canvas.mimeType, settings.canvas.qualityRatio)),
  );
  canvas.width = canvas.height = 0;
  measure(PDF_MEASURES.encode, started);

  started = performance.now();
  bands.forEach((band, i) => {
    if (i > 0) doc.addPage();
    doc.setPage(i + 1);
    doc.addJpeg(images[i], band.x, band.y, band.width, band.heightMm);
  });

  if (settings.method === "save") {
    await doc.save(settings.filename ?? defaultFilename());
  } else if (settings.method === "open") {
    doc.open();
  }
  measure(PDF_MEASURES.assemble, started);
  return doc;
}
