// Coordinates as maps and phones hand them out, read into the decimal texts
// the Latitude and Longitude fields hold: "13.7563, 100.5018",
// "13,7563; 100,5018", "13°45′22.7″N 100°30′06.5″E", "45°48.9'N 8°36.8'E".

export type Axis = "latitude" | "longitude";

export type CoordinateReading =
  /** Both values, as decimal texts. */
  | { kind: "pair"; latitude: string; longitude: string }
  /** One value written with degrees or a hemisphere; `axis` is null when the text does not say. */
  | { kind: "one"; axis: Axis | null; value: string }
  /** A plain number, or a text this does not read: the field keeps it as typed. */
  | { kind: "other" };

const OTHER: CoordinateReading = { kind: "other" };

function normalise(text: string): string {
  return text
    .replace(/[′’‘´`]/g, "'")
    .replace(/[″”“]|''/g, '"')
    .replace(/[º˚]/g, "°")
    .replace(/[−–]/g, "-")
    .replace(/[\s\u00a0\u202f]+/g, " ")
    .trim();
}

const NUMBER = String.raw`(\d+(?:[.,]\d+)?)`;
// Hemisphere, sign, degrees, then minutes and seconds after a degree sign,
// then a hemisphere; then a separator. A comma between digits is a decimal
// comma; one followed by a space separates the two values. A value that opens
// with its hemisphere takes none after it: that letter starts the next value.
// Hemispheres are capitals standing alone, so "151.2e0" stays a number.
const component = (hemisphereAfter: boolean) =>
  new RegExp(
    String.raw`([NSEW])? ?([-+])? ?${NUMBER} ?(?:(°) ?(?:${NUMBER} ?' ?(?:${NUMBER} ?" ?)?)?)?` +
      (hemisphereAfter ? String.raw`([NSEW](?![A-Za-z0-9]))?` : "()") +
      String.raw` ?(?:[,;/] ?)?`,
    "y",
  );
const COMPONENT = component(true);
const COMPONENT_AFTER_HEMISPHERE = component(false);

interface Component {
  axis: Axis | null;
  /** Written with degrees or a hemisphere, rather than as a plain number. */
  marked: boolean;
  value: string;
  number: number;
}

const decimal = (text: string) => Number(text.replace(",", "."));

function readComponent(match: RegExpExecArray): Component | null {
  const [, before, sign, degrees, degreeSign, minutes, seconds, after] = match;
  const hemisphere = before ?? after ?? "";
  if (hemisphere && sign) return null;
  const axis: Axis | null = hemisphere === "N" || hemisphere === "S" ? "latitude" : hemisphere ? "longitude" : null;
  const negative = sign === "-" || hemisphere === "S" || hemisphere === "W";
  const m = minutes === undefined ? 0 : decimal(minutes);
  const s = seconds === undefined ? 0 : decimal(seconds);
  if (m >= 60 || s >= 60 || (seconds !== undefined && !Number.isInteger(m))) return null;
  const magnitude = decimal(degrees) + m / 60 + s / 3600;
  const number = negative ? -magnitude : magnitude;
  // Degrees and minutes become four decimals (about 10 m); a decimal number keeps its own digits.
  const value = minutes !== undefined ? number.toFixed(4) : `${negative ? "-" : ""}${degrees.replace(",", ".")}`;
  return { axis, marked: Boolean(degreeSign || hemisphere), value, number };
}

export function readCoordinates(text: string): CoordinateReading {
  const input = normalise(text);
  const components: Component[] = [];
  let at = 0;
  while (at < input.length) {
    const pattern = /^[NSEW] ?[-+\d]/.test(input.slice(at)) ? COMPONENT_AFTER_HEMISPHERE : COMPONENT;
    pattern.lastIndex = at;
    const match = pattern.exec(input);
    if (!match || pattern.lastIndex === at) return OTHER;
    at = pattern.lastIndex;
    const component = readComponent(match);
    if (!component || components.length === 2) return OTHER;
    components.push(component);
  }
  if (components.length === 1) {
    const [one] = components;
    return one.marked ? { kind: "one", axis: one.axis, value: one.value } : OTHER;
  }
  if (components.length !== 2) return OTHER;
  const [a, b] = components;
  // Hemispheres say which is which; otherwise latitude comes first.
  const first: Axis = a.axis ?? (b.axis === "latitude" ? "longitude" : "latitude");
  const second: Axis = b.axis ?? (first === "latitude" ? "longitude" : "latitude");
  if (first === second) return OTHER;
  return first === "latitude"
    ? { kind: "pair", latitude: a.value, longitude: b.value }
    : { kind: "pair", latitude: b.value, longitude: a.value };
}

export const MESSAGE_LATITUDE_RANGE = "Latitude must be between -90 and 90.";
export const MESSAGE_LONGITUDE_RANGE = "Longitude must be between -180 and 180.";

// A field's text as a plain decimal number, or null for anything else (left to the service).
function plainNumber(text: string): number | null {
  const trimmed = text.trim();
  return /^[-+]?(?:\d+\.?\d*|\.\d+)$/.test(trimmed) ? Number(trimmed) : null;
}

/** Which field holds a number outside the globe, with the message to show, or null. */
export function coordinateRangeProblem(latitude: string, longitude: string): { field: Axis; message: string } | null {
  const lat = plainNumber(latitude);
  if (lat !== null && Math.abs(lat) > 90) return { field: "latitude", message: MESSAGE_LATITUDE_RANGE };
  const lon = plainNumber(longitude);
  if (lon !== null && Math.abs(lon) > 180) return { field: "longitude", message: MESSAGE_LONGITUDE_RANGE };
  return null;
}
