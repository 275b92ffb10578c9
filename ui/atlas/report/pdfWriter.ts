import { offerDownload } from "../offerDownload";
import type { Orientation, PageFormat } from "./options";
import { pageSizePt, PT_PER_MM } from "./pageLayout";

// A small PDF 1.3 writer for pages of JPEG images: each image is embedded as
// encoded (DCTDecode), page content is left uncompressed, and the document
// opens at full page width.

export interface JpegInfo {
  width: number;
  height: number;
  components: 1 | 3 | 4;
  bitsPerComponent: number;
}

/** Size and colour layout from a JPEG's frame header. */
export function readJpegInfo(bytes: Uint8Array): JpegInfo {
  if (bytes.length < 4 || bytes[0] !== 0xff || bytes[1] !== 0xd8) throw new Error("Not a JPEG image");
  let i = 2;
  while (i + 4 <= bytes.length) {
    if (bytes[i] !== 0xff) throw new Error("Corrupt JPEG image");
    const marker = bytes[i + 1];
    if (marker === 0xff) {
      i += 1; // fill byte
      continue;
    }
    if (marker === 0xd8 || marker === 0x01 || (marker >= 0xd0 && marker <= 0xd7)) {
      i += 2;
      continue;
    }
    const length = (bytes[i + 2] << 8) | bytes[i + 3];
    const isFrame = marker >= 0xc0 && marker <= 0xcf && marker !== 0xc4 && marker !== 0xc8 && marker !== 0xcc;
    if (isFrame) {
      if (i + 10 > bytes.length) break;
      const components = bytes[i + 9];
      if (components !== 1 && components !== 3 && components !== 4) throw new Error(`Unsupported JPEG with ${components} components`);
      return {
        bitsPerComponent: bytes[i + 4],
        height: (bytes[i + 5] << 8) | bytes[i + 6],
        width: (bytes[i + 7] << 8) | bytes[i + 8],
        components,
      };
    }
    i += 2 + length;
  }
  throw new Error("JPEG image without a frame header");
}

export interface PdfWriterOptions {
  format?: PageFormat;
  orientation?: Orientation;
  /** Unit of positions and sizes given to addJpeg. */
  unit?: "mm" | "pt";
  title?: string;
  creator?: string;
  [extra: string]: unknown;
}

interface PlacedImage {
  bytes: Uint8Array;
  info: JpegInfo;
  x: number;
  y: number;
  width: number;
  height: number;
}

const num = (n: number): string => {
  if (!Number.isFinite(n)) throw new RangeError(`Not a finite number: ${n}`);
  const text = (Math.round(n * 1e5) / 1e5).toFixed(5).replace(/\.?0+$/, "");
  return text === "-0" ? "0" : text;
};

// PDF text string with the characters that need it escaped; non-Latin-1 goes out as UTF-16BE hex.
function pdfText(text: string): string {
  if (/^[\x20-\x7e]*$/.test(text)) return "(" + text.replace(/[\\()]/g, "\\$&") + ")";
  let hex = "FEFF";
  for (let i = 0; i < text.length; i++) hex += text.charCodeAt(i).toString(16).padStart(4, "0");
  return "<" + hex.toUpperCase() + ">";
}

function pdfDate(d: Date): string {
  const p = (n: number) => String(n).padStart(2, "0");
  return `D:${d.getUTCFullYear()}${p(d.getUTCMonth() + 1)}${p(d.getUTCDate())}${p(d.getUTCHours())}${p(d.getUTCMinutes())}${p(d.getUTCSeconds())}Z`;
}

export class PdfDocument {
  readonly pageWidthPt: number;
  readonly pageHeightPt: number;
  private readonly unitPt: number;
  private readonly pages: PlacedImage[][] = [[]];
  private current = 0;
  private readonly options: PdfWriterOptions;

  constructor(options: PdfWriterOptions = {}) {
    this.options = options;
    const size = pageSizePt(options.format ?? "A4", options.orientation ?? "portrait");
    this.pageWidthPt = size.width;
    this.pageHeightPt = size.height;
    const unit = options.unit ?? "mm";
    if (unit !== "mm" && unit !== "pt") throw new RangeError(`Unsupported unit: ${String(unit)}`);
    this.unitPt = unit === "mm" ? PT_PER_MM : 1;
  }

  get pageCount(): number {
    return this.pages.length;
  }

  /** Adds a page of the document's format and orientation and makes it current. */
  addPage(): this {
    this.pages.push([]);
    this.current = this.pages.length - 1;
    return this;
  }

  /** Makes page `n` (from 1) current. */
  setPage(n: number): this {
    if (!Number.isInteger(n) || n < 1 || n > this.pages.length) throw new RangeError(`No page ${n}`);
    this.current = n - 1;
    return this;
  }

  /** Places a JPEG on the current page, top-left corner at (x, y) from the page's top-left, in the document unit. */
  addJpeg(bytes: Uint8Array, x: number, y: number, width: number, height: number): this {
    const info = readJpegInfo(bytes);
    for (const v of [x, y, width, height]) num(v);
    this.pages[this.current].push({ bytes, info, x, y, width, height });
    return this;
  }

  /** The file as a sequence of parts; image bytes are not copied. */
  private parts(): { parts: (string | Uint8Array)[]; size: number } {
    const parts: (string | Uint8Array)[] = [];
    let size = 0;
    const offsets: number[] = [];
    const write = (part: string | Uint8Array) => {
      parts.push(part);
      // Everything written as text is ASCII, one byte per character.
      size += typeof part === "string" ? part.length : part.byteLength;
    };

    // Object numbers: 1 catalogue, 2 page tree, 3 info, then per page: page, content, images.
    let next = 4;
    const layout = this.pages.map((images) => ({
      page: next++,
      content: next++,
      images: images.map(() => next++),
    }));
    const objectCount = next - 1;
    const begin = (n: number) => {
      offsets[n] = size;
      write(`${n} 0 obj\n`);
    };

    write("%PDF-1.3\n");
    write(new Uint8Array([0x25, 0xe2, 0xe3, 0xcf, 0xd3, 0x0a]));

    begin(1);
    write(`<< /Type /Catalog /Pages 2 0 R /OpenAction [${layout[0].page} 0 R /FitH null] /PageLayout /OneColumn >>\nendobj\n`);
    begin(2);
    write(`<< /Type /Pages /Kids [${layout.map((p) => `${p.page} 0 R`).join(" ")}] /Count ${layout.length} >>\nendobj\n`);
    begin(3);
    const info = [`/Producer ${pdfText("Kovaplan")}`, `/CreationDate (${pdfDate(new Date())})`];
    if (typeof this.options.title === "string") info.push(`/Title ${pdfText(this.options.title)}`);
    if (typeof this.options.creator === "string") info.push(`/Creator ${pdfText(this.options.creator)}`);
    write(`<< ${info.join(" ")} >>\nendobj\n`);

    const u = this.unitPt;
    this.pages.forEach((images, p) => {
      const ids = layout[p];
      const xobjects = images.map((_, i) => `/Im${i + 1} ${ids.images[i]} 0 R`).join(" ");
      begin(ids.page);
      write(
        `<< /Type /Page /Parent 2 0 R /MediaBox [0 0 ${num(this.pageWidthPt)} ${num(this.pageHeightPt)}] ` +
          `/Resources << /ProcSet [/PDF /ImageB /ImageC] /XObject << ${xobjects} >> >> /Contents ${ids.content} 0 R >>\nendobj\n`,
      );
      const content = images
        .map((im, i) => {
          const w = im.width * u;
          const h = im.height * u;
          const left = im.x * u;
          const bottom = this.pageHeightPt - im.y * u - h;
          return `q\n${num(w)} 0 0 ${num(h)} ${num(left)} ${num(bottom)} cm\n/Im${i + 1} Do\nQ\n`;
        })
        .join("");
      begin(ids.content);
      write(`<< /Length ${content.length} >>\nstream\n${content}\nendstream\nendobj\n`);
      images.forEach((im, i) => {
        const space = im.info.components === 1 ? "/DeviceGray" : im.info.components === 4 ? "/DeviceCMYK" : "/DeviceRGB";
        begin(ids.images[i]);
        write(
          `<< /Type /XObject /Subtype /Image /Width ${im.info.width} /Height ${im.info.height} /ColorSpace ${space} ` +
            `/BitsPerComponent ${im.info.bitsPerComponent} /Filter /DCTDecode /Length ${im.bytes.byteLength} >>\nstream\n`,
        );
        write(im.bytes);
        write("\nendstream\nendobj\n");
      });
    });

    const xref = size;
    let table = `xref\n0 ${objectCount + 1}\n0000000000 65535 f \n`;
    for (let n = 1; n <= objectCount; n++) table += `${String(offsets[n]).padStart(10, "0")} 00000 n \n`;
    write(table);
    write(`trailer\n<< /Size ${objectCount + 1} /Root 1 0 R /Info 3 0 R >>\nstartxref\n${xref}\n%%EOF\n`);
    return { parts, size };
  }

  /** The whole file in one buffer. */
  output(): Uint8Array {
    const { parts, size } = this.parts();
    const out = new Uint8Array(size);
    let at = 0;
    for (const part of parts) {
      if (typeof part === "string") {
        for (let i = 0; i < part.length; i++) out[at++] = part.charCodeAt(i);
      } else {
        out.set(part, at);
        at += part.byteLength;
      }
    }
    return out;
  }

  /** The file as a Blob of type application/pdf, assembled without copying the images. */
  blob(): Blob {
    const { parts } = this.parts();
    return new Blob(parts as BlobPart[], { type: "application/pdf" });
  }

  /** Offers the file as a download; the object URL stays valid for 40 s after the download starts. */
  async save(filename: string): Promise<void> {
    offerDownload(this.blob(), filename);
  }

  /** Shows the file in a new window. */
  open(): Window | null {
    const url = URL.createObjectURL(this.blob());
    setTimeout(() => URL.revokeObjectURL(url), 40_000);
    return window.open(url, "_blank");
  }
}
