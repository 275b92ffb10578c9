import { formatCoordinateText, formatTwoDecimals } from "../format";
import { csvText } from "./csv";
import { energyOf, presentValue } from "./energy";

// The month table with the energy column as a CSV file for spreadsheets.

/** The quantities of a month row or of the yearly values, read as maybe missing. */
export interface TableValues {
  PVOUT_csi?: unknown;
  DNI?: unknown;
  GHI?: unknown;
  DIF?: unknown;
  GTI_opta?: unknown;
  TEMP?: unknown;
}

export interface EnvironmentCsvInput {
  /** The searched texts, as the report prints them. */
  latitude: string;
  longitude: string;
  location: string;
  /** The size as typed and read, or null when the typed text is not a size. */
  size: { text: string; kWp: number } | null;
  rows: readonly (TableValues & { month: string })[];
  yearly: TableValues | null;
  /** Lines written after the table, one empty line apart. */
  design?: readonly (readonly string[])[];
}

export const CSV_COLUMNS = [
  "Month",
  "PVOUT_csi (kWh/kWp)",
  "DNI (kWh/m2)",
  "GHI (kWh/m2)",
  "DIF (kWh/m2)",
  "GTI (kWh/m2)",
  "Temp (°C)",
  "Energy (kWh)",
] as const;

export function csvFilename(location: string): string {
  return location + "_environment.csv";
}

/** Two decimals with "." and no grouping; empty when missing. */
function number(value: unknown): string {
  const v = presentValue(value);
  return v === null ? "" : formatTwoDecimals(v);
}

function tableRow(label: string, values: TableValues | null, size: EnvironmentCsvInput["size"]): string[] {
  const v = values ?? {};
  return [
    label,
    number(v.PVOUT_csi),
    number(v.DNI),
    number(v.GHI),
    number(v.DIF),
    number(v.GTI_opta),
    number(v.TEMP),
    size ? number(energyOf(v.PVOUT_csi, size.kWp)) : "",
  ];
}

export function environmentCsv(input: EnvironmentCsvInput): string {
  return csvText([
    ["Latitude", formatCoordinateText(input.latitude)],
    ["Longitude", formatCoordinateText(input.longitude)],
    ["Location", input.location],
    ["System size (kWp)", input.size ? input.size.text : ""],
    [],
    [...CSV_COLUMNS],
    ...input.rows.map((row) => tableRow(row.month, row, input.size)),
    tableRow("Yearly", input.yearly, input.size),
    ...(input.design ? [[], ...input.design] : []),
  ]);
}
