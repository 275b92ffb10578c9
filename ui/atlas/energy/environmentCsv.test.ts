import { describe, expect, it } from "vitest";
import { solarSample } from "../../../tests/support/fake-solar";
import { readSolarAnswer } from "../months";
import { csvFilename, environmentCsv, type EnvironmentCsvInput } from "./environmentCsv";

const { rows, yearly } = readSolarAnswer(solarSample());

function input(changes: Partial<EnvironmentCsvInput> = {}): EnvironmentCsvInput {
  return { latitude: "13.756", longitude: "100.5", location: "Bangkok", size: { text: "2.5", kWp: 2.5 }, rows, yearly, ...changes };
}

const lines = (text: string) => text.slice(1).split("\r\n");

describe("environment CSV", () => {
  it("writes four key,value lines, an empty line, then the table with twelve months and the yearly row", () => {
    const text = environmentCsv(input());
    expect(text.startsWith("\uFEFFLatitude,")).toBe(true);
    expect(text.endsWith("\r\n")).toBe(true);
    expect(text.replaceAll("\r\n", "")).not.toMatch(/[\r\n]/);
    const all = lines(text);
    expect(all).toHaveLength(4 + 1 + 1 + 12 + 1 + 1);
    expect(all.slice(0, 6)).toEqual([
      "Latitude,13.76",
      "Longitude,100.50",
      "Location,Bangkok",
      "System size (kWp),2.5",
      "",
      "Month,PVOUT_csi (kWh/kWp),DNI (kWh/m2),GHI (kWh/m2),DIF (kWh/m2),GTI (kWh/m2),Temp (°C),Energy (kWh)",
    ]);
    expect(all[6]).toBe("January,140.85,168.22,146.62,55.43,187.20,21.96,352.13");
    expect(all.slice(6, 18).map((l) => l.split(",")[0])).toEqual(rows.map((r) => r.month));
    expect(all.slice(6, 19).every((l) => l.split(",").length === 8)).toBe(true);
    // 944.125 is an exact half; the energy is 1516.8125 × 2.5, not the sum of the rounded months.
    expect(all[18]).toBe("Yearly,1516.81,1249.94,1823.44,944.13,1934.06,25.96,3792.03");
    expect(all[19]).toBe("");
  });

  it("quotes a location that holds a comma or a quote and keeps Thai letters", () => {
    const all = lines(environmentCsv(input({ location: 'กรุงเทพ, "ไทย"' })));
    expect(all[2]).toBe('Location,"กรุงเทพ, ""ไทย"""');
  });

  it("leaves an empty location empty and names the file _environment.csv", () => {
    expect(lines(environmentCsv(input({ location: "" })))[2]).toBe("Location,");
    expect(csvFilename("")).toBe("_environment.csv");
    expect(csvFilename("กรุงเทพ")).toBe("กรุงเทพ_environment.csv");
  });

  it("writes the coordinates as the report prints them and the location as typed", () => {
    const all = lines(environmentCsv(input({ latitude: "-33.8651", longitude: "151.2099abc", location: "=1+1" })));
    expect(all.slice(0, 3)).toEqual(["Latitude,-33.87", "Longitude,151.21", "Location,=1+1"]);
  });

  it("leaves missing values empty and writes the rest", () => {
    const partial = rows.map((r) => ({ ...r }));
    Object.assign(partial[1], { PVOUT_csi: null, TEMP: undefined });
    Object.assign(partial[2], { DNI: NaN, GHI: "182.9" });
    const all = lines(environmentCsv(input({ rows: partial, yearly: { ...yearly!, DIF: null, PVOUT_csi: undefined } })));
    expect(all[7]).toBe("February,,151.70,153.38,64.98,177.84,,");
    expect(all[8]).toBe("March,155.63,,,83.54,196.61,27.43,389.08");
    expect(all[18]).toBe("Yearly,,1249.94,1823.44,,1934.06,25.96,");
  });

  it("writes an empty yearly row when there are no yearly values", () => {
    expect(lines(environmentCsv(input({ yearly: null })))[18]).toBe("Yearly,,,,,,,");
  });

  it("leaves the size and the energy column empty when the typed size is no size", () => {
    const all = lines(environmentCsv(input({ size: null })));
    expect(all[3]).toBe("System size (kWp),");
    expect(all[6]).toBe("January,140.85,168.22,146.62,55.43,187.20,21.96,");
    expect(all[18]).toBe("Yearly,1516.81,1249.94,1823.44,944.13,1934.06,25.96,");
  });
});
