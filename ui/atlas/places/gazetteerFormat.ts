// The gazetteer file the build writes and the interface reads: UTF-8 text in
// columns, so that Brotli finds the names, positions and populations each
// alike their neighbours (a quarter smaller than one line per place).
//
//   kovaplan-places 1
//   <number of regions R>
//   <country code> TAB <region name> TAB <number of places>      R lines
//   <name>                                                       one line per place
//   <ASCII name>                                                 one line per place
//   <Δ latitude> TAB <Δ longitude>                               one line per place
//   <population>                                                 one line per place
//
// Places come region by region, in the regions' order, south to north within
// one. Positions are whole ten-thousandths of a degree (the precision the
// Latitude and Longitude fields receive), each the difference to the place
// before (the first to 0, 0).
import { asciiName } from "./fold";

export const GAZETTEER_HEADER = "kovaplan-places 1";

export interface Place {
  name: string;
  asciiName: string;
  /** ISO 3166-1 alpha-2. */
  country: string;
  /** First-level division ("Lombardy"), empty where the source names none. */
  region: string;
  latitude: number;
  longitude: number;
  population: number;
}

/**
 * Column-wise, so a hundred thousand places cost a few arrays rather than as
 * many objects; names are cut from the file's text only when shown.
 */
export interface Gazetteer {
  readonly size: number;
  /** The file's text; names and ASCII names are spans of it. */
  readonly text: string;
  readonly nameStart: Int32Array;
  readonly nameEnd: Int32Array;
  /** Where the ASCII names' column starts in `text`, less the start of `keys`. */
  readonly asciiOffset: number;
  /**
   * Every place's `foldName`, in place order, each between line breaks
   * ("\nljubljana\nsao paulo\n…"): one string a search runs `indexOf` over.
   */
  readonly keys: string;
  /** Offset in `keys` of each place's key, ascending. */
  readonly keyStart: Int32Array;
  readonly regionOf: Uint32Array;
  readonly regions: readonly { country: string; name: string }[];
  /** Ten-thousandths of a degree. */
  readonly latitudes: Int32Array;
  readonly longitudes: Int32Array;
  readonly populations: Float64Array;
}

/** The end of place `i`'s key in `keys`. */
export function keyEnd(g: Gazetteer, i: number): number {
  return i + 1 < g.size ? g.keyStart[i + 1] - 1 : g.keys.length - 1;
}

export function placeAt(g: Gazetteer, i: number): Place {
  const region = g.regions[g.regionOf[i]];
  return {
    name: g.text.slice(g.nameStart[i], g.nameEnd[i]),
    asciiName: g.text.slice(g.asciiOffset + g.keyStart[i], g.asciiOffset + keyEnd(g, i)),
    country: region.country,
    region: region.name,
    latitude: g.latitudes[i] / 1e4,
    longitude: g.longitudes[i] / 1e4,
    population: g.populations[i],
  };
}

// Tabs and line breaks would break the file's lines; single spaces let the
// reader fold a name by lower-casing its ASCII form alone.
const oneLine = (text: string) => text.replace(/\s+/g, " ").trim();
const byText = (a: string, b: string) => (a < b ? -1 : a > b ? 1 : 0);

/** The ASCII names are made here, the same way a search folds what is typed. */
export function writeGazetteer(places: readonly Omit<Place, "asciiName">[]): string {
  const rows = places
    .map((p) => ({
      name: oneLine(p.name),
      country: oneLine(p.country),
      region: oneLine(p.region),
      lat: Math.round(p.latitude * 1e4),
      lon: Math.round(p.longitude * 1e4),
      population: Math.max(0, Math.round(p.population)),
    }))
    .filter((r) => r.name !== "")
    .sort((a, b) => byText(a.country, b.country) || byText(a.region, b.region) || a.lat - b.lat || a.lon - b.lon || byText(a.name, b.name));

  const regionLines: string[] = [];
  for (let i = 0; i < rows.length; ) {
    let j = i;
    while (j < rows.length && rows[j].country === rows[i].country && rows[j].region === rows[i].region) j++;
    regionLines.push(`${rows[i].country}\t${rows[i].region}\t${j - i}`);
    i = j;
  }
  const nameLines = rows.map((r) => r.name);
  const asciiLines = rows.map((r) => asciiName(r.name));
  let lat = 0;
  let lon = 0;
  const positionLines = rows.map((r) => {
    const line = `${r.lat - lat}\t${r.lon - lon}`;
    lat = r.lat;
    lon = r.lon;
    return line;
  });
  const populationLines = rows.map((r) => String(r.population));
  return [GAZETTEER_HEADER, String(regionLines.length), ...regionLines, ...nameLines, ...asciiLines, ...positionLines, ...populationLines, ""].join("\n");
}

class FormatError extends Error {
  constructor(text: string, at: number, what: string) {
    let line = 1;
    for (let i = text.indexOf("\n"); i >= 0 && i < at; i = text.indexOf("\n", i + 1)) line++;
    super(`gazetteer line ${line}: ${what}`);
  }
}

// The offsets after each of `count` lines from `pos`, into `ends` (line
// breaks); the offset after the last line break.
function scanLines(text: string, pos: number, count: number, ends: Int32Array): number {
  for (let i = 0; i < count; i++) {
    const end = text.indexOf("\n", pos);
    if (end < 0) throw new FormatError(text, text.length, `the file ends after ${i} of ${count} lines of a column`);
    if (end === pos) throw new FormatError(text, pos, "an empty line where a name belongs");
    ends[i] = end;
    pos = end + 1;
  }
  return pos;
}

// `count` lines of `columns.length` whole numbers (tab-separated) from `pos`
// into `columns`; the offset after the last line break. Written as one plain
// loop over the characters: it runs once, before the optimiser has warmed up.
function scanNumbers(
  text: string,
  pos: number,
  count: number,
  columns: (Int32Array | Float64Array)[],
  signed: boolean,
): number {
  const fields = columns.length;
  let p = pos;
  for (let i = 0; i < count; i++) {
    for (let f = 0; f < fields; f++) {
      let c = text.charCodeAt(p);
      const negative = signed && c === 45; // "-"
      if (negative) c = text.charCodeAt(++p);
      let value = 0;
      const first = p;
      while (c >= 48 && c <= 57) {
        value = value * 10 + (c - 48);
        c = text.charCodeAt(++p);
      }
      if (p === first || p - first > 15) throw new FormatError(text, p, "a whole number is missing");
      if (c !== (f + 1 < fields ? 9 : 10)) throw new FormatError(text, p, "a line holds other than whole numbers");
      p++;
      columns[f][i] = negative ? -value : value;
    }
  }
  return p;
}

// The text of one line from `pos`; the offset after it.
function lineAt(text: string, pos: number): [string, number] {
  const end = text.indexOf("\n", pos);
  if (end < 0) throw new FormatError(text, text.length, "the file ends early");
  return [text.slice(pos, end), end + 1];
}

/**
 * Reads the file written by `writeGazetteer`. Throws, naming the line, on any
 * text that is not one; the caller then offers no suggestions.
 */
export function readGazetteer(text: string): Gazetteer {
  let [line, pos] = lineAt(text, 0);
  if (line !== GAZETTEER_HEADER) throw new FormatError(text, 0, `not a gazetteer (expected "${GAZETTEER_HEADER}")`);
  [line, pos] = lineAt(text, pos);
  const regionCount = /^\d{1,6}$/.test(line) ? Number(line) : NaN;
  if (!(regionCount >= 0)) throw new FormatError(text, pos - 1, "the number of regions is missing");
  const regions: { country: string; name: string }[] = [];
  const regionSizes: number[] = [];
  let size = 0;
  for (let r = 0; r < regionCount; r++) {
    const at = pos;
    [line, pos] = lineAt(text, pos);
    const fields = line.split("\t");
    if (fields.length !== 3 || !/^\d{1,7}$/.test(fields[2])) throw new FormatError(text, at, "a region needs a country, a name and a number of places");
    regions.push({ country: fields[0], name: fields[1] });
    regionSizes.push(Number(fields[2]));
    size += Number(fields[2]);
  }
  const regionOf = new Uint32Array(size);
  for (let r = 0, i = 0; r < regionCount; r++) regionOf.fill(r, i, (i += regionSizes[r]));

  const nameStart = new Int32Array(size);
  const nameEnd = new Int32Array(size);
  const namesFrom = pos;
  pos = scanLines(text, pos, size, nameEnd);
  for (let i = 0; i < size; i++) nameStart[i] = i === 0 ? namesFrom : nameEnd[i - 1] + 1;

  // The ASCII names are the names without their marks, so lower case is all
  // the fold has left to do: one call for the whole column, with the line
  // breaks on either side. No letter changes length, as the one that would (İ)
  // has lost its dot with the marks.
  const asciiOffset = pos - 1;
  const keyStart = new Int32Array(size);
  pos = scanLines(text, pos, size, keyStart);
  for (let i = size - 1; i >= 0; i--) keyStart[i] = (i === 0 ? asciiOffset + 1 : keyStart[i - 1] + 1) - asciiOffset;
  const keys = text.slice(asciiOffset, pos).toLowerCase();
  if (keys.length !== pos - asciiOffset) throw new FormatError(text, asciiOffset, "an ASCII name changes length in lower case");

  const latitudes = new Int32Array(size);
  const longitudes = new Int32Array(size);
  pos = scanNumbers(text, pos, size, [latitudes, longitudes], true);
  for (let i = 1; i < size; i++) {
    latitudes[i] += latitudes[i - 1];
    longitudes[i] += longitudes[i - 1];
  }
  for (let i = 0; i < size; i++) {
    if (!(Math.abs(latitudes[i]) <= 900_000 && Math.abs(longitudes[i]) <= 1_800_000))
      throw new Error(`gazetteer: place ${i + 1} lies outside the globe`);
  }

  const populations = new Float64Array(size);
  pos = scanNumbers(text, pos, size, [populations], false);
  return { size, text, nameStart, nameEnd, asciiOffset, keys, keyStart, regionOf, regions, latitudes, longitudes, populations };
}
