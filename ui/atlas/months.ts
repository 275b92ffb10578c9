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

export interface YearlyValues {
  TEMP: number;
  PVOUT_csi: number;
  DNI: number;
  GHI: number;
  DIF: number;
  GTI_opta: number;
}

export interface SolarDataResponse {
  monthly: { data: Record<QuantityKey, number[]> };
  annual: { data?: YearlyValues };
}

export interface MonthRow {
  month: string;
  TEMP: number;
  PVOUT_csi: number;
  DNI: number;
  DIF: number;
  GHI: number;
  GTI_opta: number;
}

export interface SolarData {
  rows: MonthRow[];
  /** None when the answer has no usable yearly block. */
  yearly: YearlyValues | null;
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

const isValue = (v: unknown): v is number => typeof v === "number" && Number.isFinite(v);

/**
 * Turns a service answer into twelve month rows and the yearly values.
 * Throws SolarAnswerError when the monthly block, one of its arrays or the
 * annual block is missing, or a monthly array has fewer than twelve numbers.
 * An annual block without complete numeric data gives no yearly values.
 */
export function readSolarAnswer(answer: unknown): SolarData {
  if (!isRecord(answer)) throw new SolarAnswerError("the answer is not an object");
  const monthly = own(answer, "monthly");
  const monthlyData = isRecord(monthly) ? own(monthly, "data") : undefined;
  if (!isRecord(monthlyData)) throw new SolarAnswerError("the answer has no monthly data");
  const annual = own(answer, "annual");
  if (!isRecord(annual)) throw new SolarAnswerError("the answer has no annual block");

  const series = {} as Record<QuantityKey, number[]>;
  for (const key of QUANTITY_KEYS) {
    const values = own(monthlyData, key);
    if (!Array.isArray(values)) throw new SolarAnswerError(`the monthly data has no ${key} array`);
    if (values.length < 12) throw new SolarAnswerError(`the monthly ${key} array has ${values.length} values, not 12`);
    const bad = values.slice(0, 12).findIndex((v) => !isValue(v));
    if (bad >= 0) throw new SolarAnswerError(`the monthly ${key} value for ${MONTH_NAMES[bad]} is not a number`);
    series[key] = values as number[];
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

  const annualData = own(annual, "data");
  let yearly: YearlyValues | null = null;
  if (isRecord(annualData) && QUANTITY_KEYS.every((key) => isValue(own(annualData, key)))) {
    yearly = {
      TEMP: annualData.TEMP as number,
      PVOUT_csi: annualData.PVOUT_csi as number,
      DNI: annualData.DNI as number,
      GHI: annualData.GHI as number,
      DIF: annualData.DIF as number,
      GTI_opta: annualData.GTI_opta as number,
    };
  }
  return { rows, yearly };
}
