import { describe, expect, it } from "vitest";
import { solarSample, type SolarSample } from "../../tests/support/fake-solar";
import { MONTH_NAMES, readSolarAnswer, SolarAnswerError } from "./months";

const sample = solarSample();

describe("month mapping", () => {
  it("maps index i of every monthly array to month i, January first, fields in order", () => {
    const { rows, yearly } = readSolarAnswer(sample);
    expect(rows).toHaveLength(12);
    expect(rows.map((r) => r.month)).toEqual([...MONTH_NAMES]);
    expect(Object.keys(rows[0])).toEqual(["month", "TEMP", "PVOUT_csi", "DNI", "DIF", "GHI", "GTI_opta"]);
    const m = sample.monthly.data as Record<string, number[]>;
    rows.forEach((row, i) => {
      expect(row).toEqual({
        month: MONTH_NAMES[i],
        TEMP: m.TEMP[i],
        PVOUT_csi: m.PVOUT_csi[i],
        DNI: m.DNI[i],
        DIF: m.DIF[i],
        GHI: m.GHI[i],
        GTI_opta: m.GTI_opta[i],
      });
    });
    expect(rows[11]).toMatchObject({ month: "December", TEMP: 21.6015625, GHI: 136.9609375 });
    // Members the screen does not read (OPTA, ELE) are left out.
    expect(yearly).toEqual({ PVOUT_csi: 1516.8125, DNI: 1249.9375, GHI: 1823.4375, DIF: 944.125, GTI_opta: 1934.0625, TEMP: 25.96 });
  });

  it("reads only the first twelve entries of a longer array", () => {
    const answer = solarSample();
    (answer.monthly.data.TEMP as number[]).push(99, 98);
    expect(readSolarAnswer(answer).rows.map((r) => r.TEMP)).toEqual(sample.monthly.data.TEMP);
  });

  it("keeps negative and zero values", () => {
    const answer = solarSample();
    const temp = answer.monthly.data.TEMP as number[];
    temp[0] = -12.5;
    temp[1] = 0;
    temp[2] = -0.004;
    const { rows } = readSolarAnswer(answer);
    expect(rows.slice(0, 3).map((r) => r.TEMP)).toEqual([-12.5, 0, -0.004]);
  });
});

const edit = (change: (a: SolarSample) => unknown) => {
  const a = solarSample();
  const replaced = change(a);
  return replaced === undefined ? a : replaced;
};

describe("answers that cannot be shown", () => {
  it.each([
    ["an HTML page (body text)", () => "<html><body>Service unavailable</body></html>"],
    ["an empty body", () => ""],
    ["null", () => null],
    ["a number", () => 42],
    ["an array", () => [sample]],
    ["no monthly block", () => edit((a) => void delete (a as Partial<SolarSample>).monthly)],
    ["monthly without data", () => edit((a) => void delete (a.monthly as Record<string, unknown>).data)],
    ["monthly data as an array", () => edit((a) => void (a.monthly.data = [] as never))],
    ["monthly data as text", () => edit((a) => void (a.monthly.data = "x" as never))],
    ["no annual block", () => edit((a) => void delete (a as Partial<SolarSample>).annual)],
    ["annual as a number", () => edit((a) => void (a.annual = 5 as never))],
    ["one monthly array missing", () => edit((a) => void delete a.monthly.data.GTI_opta)],
    ["a monthly array that is an object", () => edit((a) => void (a.monthly.data.DIF = { 0: 1 }))],
    ["eleven values", () => edit((a) => void (a.monthly.data.TEMP as number[]).pop())],
    ["an empty array", () => edit((a) => void (a.monthly.data.PVOUT_csi = []))],
    ["a value given as text", () => edit((a) => void ((a.monthly.data.DNI as unknown[])[4] = "96.8"))],
    ["a null value", () => edit((a) => void ((a.monthly.data.GHI as unknown[])[11] = null))],
    ["a value too large for a number", () => JSON.parse(JSON.stringify(sample).replace("21.9609375", "1e400"))],
    ["monthly arrays found only on the prototype", () => edit((a) => void (a.monthly.data = Object.create(sample.monthly.data)))],
  ])("%s", (_name, answer) => {
    expect(() => readSolarAnswer(answer())).toThrow(SolarAnswerError);
  });
});

describe("yearly values", () => {
  it.each([
    ["annual without data", (a: SolarSample) => void delete (a.annual as Record<string, unknown>).data],
    ["annual data null", (a: SolarSample) => void (a.annual.data = null as never)],
    ["annual data missing TEMP", (a: SolarSample) => void delete a.annual.data.TEMP],
    ["annual data with a text value", (a: SolarSample) => void (a.annual.data.GHI = "1823")],
  ])("%s: rows shown, no yearly values", (_name, change) => {
    const answer = solarSample();
    change(answer);
    const { rows, yearly } = readSolarAnswer(answer);
    expect(rows).toHaveLength(12);
    expect(yearly).toBeNull();
  });
});
