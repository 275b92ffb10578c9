import { offerDownload } from "../offerDownload";
import { csvFilename, environmentCsv, type EnvironmentCsvInput } from "./environmentCsv";

/** Saves the CSV through the same download path as the report. */
export function saveEnvironmentCsv(input: EnvironmentCsvInput): void {
  const file = new Blob([environmentCsv(input)], { type: "text/csv;charset=utf-8" });
  offerDownload(file, csvFilename(input.location));
}
