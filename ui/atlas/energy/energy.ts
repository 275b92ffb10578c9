import { formatReading } from "../format";

// Energy of a PV system of a given size from the specific yield per kWp.

export const MAX_SYSTEM_SIZE_KWP = 1_000_000;

export const SYSTEM_SIZE_MESSAGE = 'Enter a size above 0 and up to 1000000 kWp, with "." for decimals.';

export type SystemSize = { ok: true; size: number; text: string } | { ok: false; message: string };

// Digits with an optional "." fraction; no sign, grouping, comma or exponent.
const DECIMAL = /^(?:\d+(?:\.\d*)?|\.\d+)$/;

/** Reads the typed system size in kWp; surrounding blanks are ignored. */
export function parseSystemSize(typed: string): SystemSize {
  const text = typed.trim();
  const size = DECIMAL.test(text) ? Number(text) : NaN;
  if (!(size > 0 && size <= MAX_SYSTEM_SIZE_KWP)) return { ok: false, message: SYSTEM_SIZE_MESSAGE };
  return { ok: true, size, text };
}

/** A value that can be shown: a finite number; anything else counts as missing. */
export function presentValue(value: unknown): number | null {
  return typeof value === "number" && Number.isFinite(value) ? value : null;
}

/** kWh = specific yield (kWh/kWp) × size (kWp); missing when the yield is. */
export function energyOf(specificYield: unknown, sizeKwp: number): number | null {
  const pv = presentValue(specificYield);
  return pv === null ? null : presentValue(pv * sizeKwp);
}

/** The values the estimate reads from a month row or the yearly values. */
export interface YieldValues {
  PVOUT_csi?: unknown;
}

export interface EnergyEstimate {
  months: { month: string; kWh: number | null }[];
  /** From the yearly yield, not the sum of the months. */
  yearly: number | null;
}

export function estimateEnergy(
  rows: readonly (YieldValues & { month: string })[],
  yearly: YieldValues | null,
  sizeKwp: number,
): EnergyEstimate {
  return {
    months: rows.map((row) => ({ month: row.month, kWh: energyOf(row.PVOUT_csi, sizeKwp) })),
    yearly: yearly ? energyOf(yearly.PVOUT_csi, sizeKwp) : null,
  };
}

/** A value as the screen shows it: two decimals, or "–" when missing. */
export function formatShown(value: unknown): string {
  return formatReading(presentValue(value));
}
