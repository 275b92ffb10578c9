// Reads the X Window Dump format written by `xwd` (ZPixmap, 24 or 32 bits a
// pixel, true colour) into packed RGB.

export interface Picture {
  width: number;
  height: number;
  rgb: Uint8Array; // three bytes a pixel, rows top to bottom
}

const HEADER_FIELDS = 25;
const Z_PIXMAP = 2;
const TRUE_COLOR = 4;
const DIRECT_COLOR = 5;
const COLOUR_ENTRY_BYTES = 12;

export function decodeXwd(file: Uint8Array): Picture {
  const view = new DataView(file.buffer, file.byteOffset, file.byteLength);
  if (file.byteLength < HEADER_FIELDS * 4) throw new Error(`not an XWD picture: ${file.byteLength} bytes`);
  const field = (i: number) => view.getUint32(i * 4, false);
  const [headerSize, version, format] = [field(0), field(1), field(2)];
  const [width, height] = [field(4), field(5)];
  const lsbFirst = field(7) === 0;
  const [bitsPerPixel, bytesPerLine, visualClass] = [field(11), field(12), field(13)];
  const masks = [field(14), field(15), field(16)];
  const colourEntries = field(19);
  if (version !== 7) throw new Error(`not an XWD picture (version ${version})`);
  if (format !== Z_PIXMAP || (bitsPerPixel !== 32 && bitsPerPixel !== 24))
    throw new Error(`unsupported XWD picture: format ${format}, ${bitsPerPixel} bits a pixel`);
  if (visualClass !== TRUE_COLOR && visualClass !== DIRECT_COLOR) throw new Error(`unsupported XWD visual class ${visualClass}`);
  const data = headerSize + colourEntries * COLOUR_ENTRY_BYTES;
  if (data + bytesPerLine * height > file.byteLength)
    throw new Error(`XWD picture cut short: ${file.byteLength} bytes for ${width}x${height}`);

  const shifts = masks.map((m) => (m === 0 ? 0 : 31 - Math.clz32(m & -m)));
  const scales = masks.map((m, i) => 255 / Math.max(1, m >>> shifts[i]));
  const bytes = bitsPerPixel / 8;
  const rgb = new Uint8Array(width * height * 3);
  for (let y = 0; y < height; y++) {
    let at = data + y * bytesPerLine;
    for (let x = 0; x < width; x++, at += bytes) {
      let value = 0;
      for (let b = 0; b < bytes; b++) value |= file[at + (lsbFirst ? b : bytes - 1 - b)] << (8 * b);
      const out = (y * width + x) * 3;
      for (let c = 0; c < 3; c++) rgb[out + c] = Math.round((((value & masks[c]) >>> shifts[c]) * scales[c]));
    }
  }
  return { width, height, rgb };
}

export function pixelAt(picture: Picture, x: number, y: number): string {
  if (x < 0 || y < 0 || x >= picture.width || y >= picture.height)
    throw new Error(`pixel ${x},${y} is outside the ${picture.width}x${picture.height} picture`);
  const at = (y * picture.width + x) * 3;
  return "#" + [0, 1, 2].map((c) => picture.rgb[at + c].toString(16).padStart(2, "0")).join("");
}

export function distinctColours(picture: Picture): number {
  const seen = new Set<number>();
  const { rgb } = picture;
  for (let at = 0; at < rgb.length; at += 3) seen.add((rgb[at] << 16) | (rgb[at + 1] << 8) | rgb[at + 2]);
  return seen.size;
}

// The entry page draws the interface's 100 px frame before its script runs;
// only the running interface draws a screen under it.
export const FRAME_HEIGHT = 100;

// Distinct colours of the rows under the frame.
export function screenColours(picture: Picture): number {
  const top = Math.min(FRAME_HEIGHT, picture.height);
  return distinctColours({ ...picture, height: picture.height - top, rgb: picture.rgb.subarray(top * picture.width * 3) });
}
