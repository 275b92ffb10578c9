import { formatTwoDecimals, MISSING_VALUE_TEXT } from "../format";
import type { DesignCheck, StringRange } from "./designRules";

// How the card and the CSV write the design's results.

export const NO_LENGTH_FITS = "no length fits";

/** "6–11", "no length fits", or null while an end is unknown. */
export function rangeText(range: StringRange): string | null {
  if (range.fits === null) return null;
  return range.fits ? `${range.shortest}\u2013${range.longest}` : NO_LENGTH_FITS;
}

/** A check's figure or limit as a bare number: counts whole, the rest with two decimals. */
export function checkNumber(check: DesignCheck, value: number | null): string | null {
  if (value === null) return null;
  return check.id === "mppt-inputs" ? String(value) : formatTwoDecimals(value);
}

/** A figure with its unit, or "–". */
export function withUnit(check: DesignCheck, value: number | null): string {
  const number = checkNumber(check, value);
  if (number === null) return MISSING_VALUE_TEXT;
  return check.unit ? `${number} ${check.unit}` : number;
}

export const boundText = (check: DesignCheck) => (check.bound === "max" ? "at most" : "at least");

/** kWp as the energy card reads it: plain decimals, no exponent. */
export function kwpText(kWp: number): string {
  return String(Number(kWp.toFixed(3)));
}
