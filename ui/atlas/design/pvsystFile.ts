// PVsyst's text component files (.PAN modules, .OND inverters): "Key=Value"
// lines in nested blocks. A block opens with a line whose value names it,
// "PVObject_Commercial=pvCommercial" or "Converter=TConverter", and closes with
// "End of PVObject pvCommercial" or "End of TConverter".

export interface PvsystBlock {
  /** The value that opened the block, e.g. "pvModule" or "TConverter". */
  kind: string;
  /** Keys as written; the first of a repeated key counts. */
  values: Map<string, string>;
  children: PvsystBlock[];
}

/** Component files are a few kilobytes; anything far larger is not one. */
export const MAX_COMPONENT_FILE_BYTES = 1_000_000;

// Windows-1252 differs from Latin-1 only in 0x80–0x9F; the five unassigned
// codes there stay as the control characters of the same number.
const CP1252_HIGH =
  "\u20AC\u0081\u201A\u0192\u201E\u2026\u2020\u2021\u02C6\u2030\u0160\u2039\u0152\u008D\u017D\u008F" +
  "\u0090\u2018\u2019\u201C\u201D\u2022\u2013\u2014\u02DC\u2122\u0161\u203A\u0153\u009D\u017E\u0178";

// Decoded here rather than by the engine: some engines read the "windows-1252" label as Latin-1.
function decodeWindows1252(bytes: Uint8Array): string {
  let text = "";
  for (const b of bytes) text += b >= 0x80 && b < 0xa0 ? CP1252_HIGH[b - 0x80] : String.fromCharCode(b);
  return text;
}

/** The text of a file written as UTF-8 (with or without a byte-order mark) or Windows-1252. */
export function decodeComponentFile(bytes: Uint8Array): string {
  let text: string;
  try {
    text = new TextDecoder("utf-8", { fatal: true }).decode(bytes);
  } catch {
    // Not valid UTF-8: PVsyst's older files are written in the Windows code page.
    text = decodeWindows1252(bytes);
  }
  return text.startsWith("\uFEFF") ? text.slice(1) : text;
}

// Real files nest three or four deep; a deeper opening line is read as a plain value.
const MAX_DEPTH = 16;

const END = /^End of (?:PVObject\s+)?(\S+)\s*$/;

/**
 * The file's outer block, or null when the text does not start with one
 * ("PVObject_=pvModule", for instance). A block left open at the end of the
 * text is closed there; the values read so far stay.
 */
export function parsePvsystText(text: string): PvsystBlock | null {
  const lines = text.split(/\r\n|\r|\n/).map((l) => l.trim()).filter((l) => l !== "");
  const closable = new Set(lines.map((l) => END.exec(l)?.[1]).filter((k): k is string => k !== undefined));

  const first = lines[0]?.match(/^PVObject_\s*=\s*(\S+)$/);
  if (!first) return null;
  const root: PvsystBlock = { kind: first[1], values: new Map(), children: [] };
  const open = [root];
  for (const line of lines.slice(1)) {
    const current = open[open.length - 1];
    const end = END.exec(line);
    if (end) {
      open.pop();
      if (open.length === 0) break;
      continue;
    }
    const eq = line.indexOf("=");
    if (eq <= 0) continue;
    const key = line.slice(0, eq).trim();
    const value = line.slice(eq + 1).trim();
    if (closable.has(value) && open.length < MAX_DEPTH) {
      const child: PvsystBlock = { kind: value, values: new Map(), children: [] };
      current.children.push(child);
      open.push(child);
    } else if (!current.values.has(key)) {
      current.values.set(key, value);
    }
  }
  return root;
}

/**
 * A key's value in the block or, failing that, in its inner blocks in file
 * order. Keys match without regard to letter case ("VMPPMax", "VMppMax").
 */
export function findValue(block: PvsystBlock, key: string): string | null {
  const wanted = key.toLowerCase();
  for (const [k, v] of block.values) if (k.toLowerCase() === wanted) return v;
  for (const child of block.children) {
    const found = findValue(child, key);
    if (found !== null) return found;
  }
  return null;
}
