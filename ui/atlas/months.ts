// The solar service's answer as the Atlas reads it, and its month rows.

export const QUANTITY_KEYS = ["TEMP", "PVOUT_csi", "DNI", "GHI", "DIF", "GTI_opta"] as const;
export type QuantityKey = (typeof QUANTITY_KEYS)[number];

export const MONTH_NAMES = [
  "January",
  "February",
  "March",
  "April",
  "May",
  "June",
  "July",
  "August",
  "September",
  "October",
  "November",
  "December",
] as const;

/** One value of the answer: a finite number, or null where the answer lacks it. */
export type Reading = number | null;

export interface YearlyValues {
  TEMP: Reading;
  PVOUT_csi: Reading;
  DNI: Reading;
  GHI: Reading;
  DIF: Reading;
  GTI_opta: Reading;
}

export interface SolarDataResponse {
  monthly: { data: Record<QuantityKey, number[]> };
  annual?: { data?: Record<QuantityKey, number> } | null;
}

export interface MonthRow {
  month: string;
  TEMP: Reading;
  PVOUT_csi: Reading;
  DNI: Reading;
  DIF: Reading;
  GHI: Reading;
  GTI_opta: Reading;
}

export interface SolarData {
  rows: MonthRow[];
  /** None when the answer has no yearly block with at least one value. */
  yearly: YearlyValues | null;
  /** The values the answer lacks, one description each; empty for a complete answer. */
  missing: string[];
}

/** Why an answer cannot be shown; logged by the screen. */
export class SolarAnswerError extends Error {
  constructor(message: string) {
    super(message);
    this.name = "SolarAnswerError";
  }
}

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

function own(record: Record<string, unknown>, key: string): unknown {
  return Object.prototype.hasOwnProperty.call(record, key) ? record[key] : undefined;
}

/** Whether a value of the answer can be shown: a finite number, and nothing else (not even numeric text). */
export const isPresentValue = (v: unknown): v is number => typeof v === "number" && Number.isFinite(v);

const readingOf = (v: unknown): Reading => (isPresentValue(v) ? v : null);

/** What stands where a number should, for the log. */
function describeAbsent(v: unknown): string {
  if (v === undefined) return "missing";
  if (v === null) return "null";
  if (typeof v === "number") return String(v);
  if (typeof v === "string") return `text ${JSON.stringify(v.length > 40 ? v.slice(0, 40) + "…" : v)}`;
  return Array.isArray(v) ? "an array" : typeof v === "object" ? "an object" : `a ${typeof v}`;
}

/**
 * Turns a service answer into twelve month rows and the yearly values. A value
 * that is missing, null or not a finite number becomes null and is listed in
 * `missing`; the rest is kept. Throws SolarAnswerError only when the answer
 * has no monthly data or not one monthly number: a missing yearly block is a
 * gap like any other.
 */
export function readSolarAnswer(answer: unknown): SolarData {
  if (!isRecord(answer)) throw new SolarAnswerError("the answer is not an object");
  const monthly = own(answer, "monthly");
  const monthlyData = isRecord(monthly) ? own(monthly, "data") : undefined;
  if (!isRecord(monthlyData)) throw new SolarAnswerError("the answer has no monthly data");

  const missing: string[] = [];
  const series = {} as Record<QuantityKey, Reading[]>;
  for (const key of QUANTITY_KEYS) {
    const values = own(monthlyData, key);
    if (!Array.isArray(values)) {
      missing.push(`monthly ${key} (${values === undefined ? "no array" : describeAbsent(values)})`);
      series[key] = MONTH_NAMES.map(() => null);
      continue;
    }
    series[key] = MONTH_NAMES.map((month, i) => {
      const value = i < values.length ? values[i] : undefined;
      if (!isPresentValue(value)) missing.push(`monthly ${key} for ${month} (${describeAbsent(value)})`);
      return readingOf(value);
    });
  }
  if (!QUANTITY_KEYS.some((key) => series[key].some((v) => v !== null))) {
    throw new SolarAnswerError("the monthly data holds no number");
  }

  const rows: MonthRow[] = MONTH_NAMES.map((month, i) => ({
    month,
    TEMP: series.TEMP[i],
    PVOUT_csi: series.PVOUT_csi[i],
    DNI: series.DNI[i],
    DIF: series.DIF[i],
    GHI: series.GHI[i],
    GTI_opta: series.GTI_opta[i],
  }));

  const annual = own(answer, "annual");
  const annualData = isRecord(annual) ? own(annual, "data") : undefined;
  // Without a yearly record every yearly value is a gap of its own.
  const yearlyValue = (key: QuantityKey) => (isRecord(annualData) ? own(annualData, key) : undefined);
  for (const key of QUANTITY_KEYS) {
    const value = yearlyValue(key);
    if (!isPresentValue(value)) missing.push(`annual ${key} (${describeAbsent(value)})`);
  }
  const yearly: YearlyValues | null = QUANTITY_KEYS.some((key) => isPresentValue(yearlyValue(key)))
    ? {
        TEMP: readingOf(yearlyValue("TEMP")),
        PVOUT_csi: readingOf(yearlyValue("PVOUT_csi")),
        DNI: readingOf(yearlyValue("DNI")),
        GHI: readingOf(yearlyValue("GHI")),
        DIF: readingOf(yearlyValue("DIF")),
        GTI_opta: readingOf(yearlyValue("GTI_opta")),
      }
    : null;
  return { rows, yearly, missing };
}
