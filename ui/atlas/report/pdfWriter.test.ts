import { describe, expect, it } from "vitest";
import { PDFDocument, PDFName, PDFRawStream, PDFArray, PDFDict } from "pdf-lib";
import { PdfDocument, readJpegInfo } from "./pdfWriter";

// A 3 × 2 pixel baseline JPEG.
const JPEG = Uint8Array.from(
  atob(
    "/9j/4AAQSkZJRgABAQAAAQABAAD/2wBDAAMCAgMCAgMDAwMEAwMEBQgFBQQEBQoHBwYIDAoMDAsKCwsNDhIQDQ4RDgsLEBYQERMUFRUVDA8XGBYUGBIUFRT/2wBDAQMEBAUEBQkFBQkUDQsNFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBT/wAARCAACAAMDAREAAhEBAxEB/8QAFAABAAAAAAAAAAAAAAAAAAAACP/EABQQAQAAAAAAAAAAAAAAAAAAAAD/xAAVAQEBAAAAAAAAAAAAAAAAAAAHCf/EABQRAQAAAAAAAAAAAAAAAAAAAAD/2gAMAwEAAhEDEQA/ADoDFU3/2Q==",
  ),
  (c) => c.charCodeAt(0),
);

const text = (bytes: Uint8Array) => new TextDecoder("latin1").decode(bytes);

describe("JPEG frame header", () => {
  it("reads size and components", () => {
    expect(readJpegInfo(JPEG)).toEqual({ width: 3, height: 2, components: 3, bitsPerComponent: 8 });
  });

  it.each([
    ["empty", new Uint8Array()],
    ["PNG", Uint8Array.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a])],
    ["cut before the frame", JPEG.slice(0, 20)],
    ["garbage after the start", Uint8Array.from([0xff, 0xd8, 0x00, 0x01, 0x02, 0x03])],
  ])("refuses %s", (_name, bytes) => {
    expect(() => readJpegInfo(bytes)).toThrow();
  });
});

describe("PDF file", () => {
  function twoPages() {
    const doc = new PdfDocument({ format: "A4", orientation: "portrait", unit: "mm" });
    doc.addJpeg(JPEG, 20, 20, 170.0016, 257);
    doc.addPage();
    doc.setPage(2);
    doc.addJpeg(JPEG, 20, 20, 170.0016, 0.1);
    return doc;
  }

  it("is PDF 1.3 with a correct cross-reference table", () => {
    const bytes = twoPages().output();
    const s = text(bytes);
    expect(s.startsWith("%PDF-1.3\n")).toBe(true);
    expect(s.trimEnd().endsWith("%%EOF")).toBe(true);
    const startxref = Number(/startxref\n(\d+)\n%%EOF\n$/.exec(s)![1]);
    expect(s.slice(startxref, startxref + 4)).toBe("xref");
    const entries = s.slice(startxref).split("\n").slice(3).filter((l) => / n $/.test(l));
    entries.forEach((line, i) => {
      const offset = Number(line.slice(0, 10));
      expect(s.slice(offset, offset + 12)).toMatch(new RegExp(`^${i + 1} 0 obj\n`));
    });
    expect(entries.length).toBe(3 + 2 * 3);
  });

  it("has A4 portrait pages each holding one uncompressed image placement and nothing else", async () => {
    const bytes = twoPages().output();
    const pdf = await PDFDocument.load(bytes, { updateMetadata: false });
    expect(pdf.getPageCount()).toBe(2);
    for (const [i, page] of pdf.getPages().entries()) {
      expect(page.getMediaBox()).toEqual({ x: 0, y: 0, width: 595.28, height: 841.89 });
      const resources = page.node.Resources()!;
      expect(resources.lookup(PDFName.of("Font"))).toBeUndefined();
      const xobjects = resources.lookup(PDFName.of("XObject"), PDFDict);
      expect(xobjects.keys().map(String)).toEqual(["/Im1"]);
      const image = xobjects.lookup(PDFName.of("Im1")) as PDFRawStream;
      expect(String(image.dict.get(PDFName.of("Filter")))).toBe("/DCTDecode");
      expect(String(image.dict.get(PDFName.of("Subtype")))).toBe("/Image");
      expect(image.getContents()).toEqual(JPEG);
      const content = page.node.Contents() as PDFRawStream;
      expect(content.dict.get(PDFName.of("Filter"))).toBeUndefined();
      const ops = text(content.getContents()).trim();
      // 20 mm from the left and the top; width 170.0016 mm = 481.89 pt.
      const match = /^q\n(\S+) 0 0 (\S+) (\S+) (\S+) cm\n\/Im1 Do\nQ$/.exec(ops);
      expect(match).not.toBeNull();
      const [w, h, left, bottom] = match!.slice(1).map(Number);
      const pt = (mm: number) => (mm * 72) / 25.4;
      const height = i === 0 ? 257 : 0.1;
      expect(w).toBeCloseTo(pt(170.0016), 4);
      expect(h).toBeCloseTo(pt(height), 4);
      expect(left).toBeCloseTo(pt(20), 4);
      expect(bottom).toBeCloseTo(841.89 - pt(20) - pt(height), 4);
    }
    const open = pdf.catalog.lookup(PDFName.of("OpenAction"), PDFArray);
    expect(open.lookup(0)).toBe(pdf.getPages()[0].node);
    expect(String(open.get(1))).toBe("/FitH");
  });

  it("places by the top-left corner in points too, and escapes the title", async () => {
    const doc = new PdfDocument({ unit: "pt", orientation: "landscape", title: "Bangkok (ไทย) \\" });
    doc.addJpeg(JPEG, 10, 20, 30, 40);
    const s = text(doc.output());
    expect(s).toContain("/MediaBox [0 0 841.89 595.28]");
    expect(s).toContain(`q\n30 0 0 40 10 ${595.28 - 20 - 40} cm\n/Im1 Do\nQ`);
    expect(s).toMatch(/\/Title <FEFF[0-9A-F]+>/);
    const pdf = await PDFDocument.load(doc.output(), { updateMetadata: false });
    expect(pdf.getTitle()).toBe("Bangkok (ไทย) \\");
  });

  it("blob and output hold the same bytes", async () => {
    const doc = twoPages();
    const blob = doc.blob();
    expect(blob.type).toBe("application/pdf");
    const fromBlob = new Uint8Array(await blob.arrayBuffer());
    // The creation date may tick between the two calls.
    const strip = (b: Uint8Array) => text(b).replace(/D:\d{14}Z/, "");
    expect(strip(fromBlob)).toBe(strip(doc.output()));
  });

  it.each([
    ["page 0", (d: PdfDocument) => d.setPage(0)],
    ["page 3 of 1", (d: PdfDocument) => d.setPage(3)],
    ["a PNG", (d: PdfDocument) => d.addJpeg(Uint8Array.from([0x89, 0x50, 0x4e, 0x47]), 0, 0, 1, 1)],
    ["a NaN size", (d: PdfDocument) => d.addJpeg(JPEG, 0, 0, NaN, 1)],
  ])("refuses %s", (_name, act) => {
    expect(() => act(new PdfDocument())).toThrow();
  });

  it("refuses an unknown format or unit", () => {
    expect(() => new PdfDocument({ format: "B7" as never })).toThrow(RangeError);
    expect(() => new PdfDocument({ unit: "in" as never })).toThrow(RangeError);
  });
});
