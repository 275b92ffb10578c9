import type { PdfOptions } from "./report/options";

/** Time for the print layout to settle (the bars animate for 400 ms) before the capture. */
export const PRINT_LAYOUT_WAIT_MS = 500;

export const REPORT_ELEMENT_ID = "report";

export function reportFilename(location: string): string {
  return location + "_environment.pdf";
}

// The renderer, the writer and the builder come in one on-demand chunk.
export function loadReportBuilder() {
  return import("./report/generatePdf");
}

const wait = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

/**
 * Writes the report for `location` once the print layout has had its wait.
 * `target` returns the report element, or nothing once the screen is gone.
 * Never throws: a failure is logged.
 */
export async function exportReport(location: string, target: () => HTMLElement | null): Promise<void> {
  const builder = loadReportBuilder();
  builder.catch(() => {}); // awaited below; no unhandled-rejection noise meanwhile
  const options: PdfOptions = { filename: reportFilename(location), page: { margin: 20 } };
  try {
    await wait(PRINT_LAYOUT_WAIT_MS);
    const { generatePdf } = await builder;
    await generatePdf(target, options);
  } catch (err) {
    console.error("Error generating PDF:", err);
  }
}
