import type { Reading } from "./months";

/**
 * Two digits after the point, rounded from the exact stored binary value
 * (an exact half, such as 0.125, goes away from zero; 1.005 is stored just
 * below the half and gives "1.00"). No digit grouping; a negative value that
 * rounds to zero keeps its sign ("-0.00").
 */
export function formatTwoDecimals(value: number): string {
  if (!Number.isFinite(value)) return String(value);
  // toFixed rounds the exact value with ties away from zero, but switches to
  // exponent notation from 1e21 on; such doubles are whole numbers.
  if (Math.abs(value) < 1e21) return value.toFixed(2);
  return (value < 0 ? "-" : "") + BigInt(Math.abs(value)).toString() + ".00";
}

/** What a cell shows for a value the answer lacks (an en dash). */
export const MISSING_VALUE_TEXT = "\u2013";

/** A value of the answer in the two-decimals format, or the dash when it is missing. */
export function formatReading(value: Reading): string {
  return value === null ? MISSING_VALUE_TEXT : formatTwoDecimals(value);
}

// Leading white space as JavaScript counts it, then a decimal number.
const LEADING_NUMBER = /^[\s\uFEFF]*([+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?)/;

/** The longest leading decimal number of a text, or NaN when it starts with none. */
export function parseLeadingNumber(text: string): number {
  const match = LEADING_NUMBER.exec(text);
  return match ? Number(match[1]) : NaN;
}

/** A typed coordinate as the report prints it: 13.756 → "13.76", "12abc" → "12.00", "abc" → "NaN". */
export function formatCoordinateText(text: string): string {
  return formatTwoDecimals(parseLeadingNumber(text));
}
