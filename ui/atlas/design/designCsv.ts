import { formatTwoDecimals } from "../format";
import {
  fieldText,
  INVERTER_FIELDS,
  LAYOUT_FIELDS,
  MODULE_FIELDS,
  TEMPERATURE_FIELDS,
  type DesignReading,
  type FieldDefinition,
} from "./designFields";
import type { DesignReview } from "./designRules";
import { boundText, checkNumber, kwpText, rangeText } from "./designText";

// The design as lines of the Atlas CSV, written after the energy table.

export interface DesignCsvInput {
  moduleName: string;
  inverterName: string;
  reading: DesignReading;
  review: DesignReview;
  site: { lowest: number | null; highest: number | null };
}

export const CHECK_COLUMNS = ["Check", "Value", "Rule", "Limit", "Status"] as const;

const value = (v: number | null) => (v === null ? "" : fieldText(v));
const reading = (v: number | null) => (v === null ? "" : formatTwoDecimals(v));

function fieldLines<K extends string>(fields: Record<K, FieldDefinition>, values: Record<K, number | null>): string[][] {
  return (Object.keys(fields) as K[]).map((key) => [fields[key].label, value(values[key])]);
}

/** Field lines carry the value as read: a field that cannot be read is left empty. */
export function designCsvLines(input: DesignCsvInput): string[][] {
  const { values } = input.reading;
  const { review } = input;
  return [
    ["System design"],
    ["Module", input.moduleName],
    ...fieldLines(MODULE_FIELDS, values.module),
    ["Inverter", input.inverterName],
    ...fieldLines(INVERTER_FIELDS, values.inverter),
    ...fieldLines(LAYOUT_FIELDS, values.layout),
    ...fieldLines(TEMPERATURE_FIELDS, values.temperatures),
    ["Site lowest monthly mean temperature (°C)", reading(input.site.lowest)],
    ["Site highest monthly mean temperature (°C)", reading(input.site.highest)],
    ["Modules per string range", rangeText(review.range) ?? "", ...(review.range.fits === false ? ["Fail"] : [])],
    ["Total modules", review.totalModules === null ? "" : String(review.totalModules)],
    ["Design system size (kWp)", review.sizeKwp === null ? "" : kwpText(review.sizeKwp)],
    [],
    [...CHECK_COLUMNS],
    ...review.checks.map((c) => [
      c.unit ? `${c.label} (${c.unit})` : c.label,
      checkNumber(c, c.figure) ?? "",
      boundText(c),
      checkNumber(c, c.limit) ?? "",
      c.status ?? "",
    ]),
  ];
}
