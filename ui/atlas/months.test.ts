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
    ["monthly data with no array", () => edit((a) => void (a.monthly.data = {}))],
    ["monthly arrays with no number", () => edit((a) => void (a.monthly.data = { TEMP: [null, "1"], PVOUT_csi: [], DNI: {} }))],
    ["monthly arrays found only on the prototype", () => edit((a) => void (a.monthly.data = Object.create(sample.monthly.data)))],
  ])("%s", (_name, answer) => {
    expect(() => readSolarAnswer(answer())).toThrow(SolarAnswerError);
  });
});

// Where the answer lacks a value, the row holds null and the log names it; everything else is kept.
describe("partial answers", () => {
  const all = <T,>(value: T) => MONTH_NAMES.map(() => value);
  it.each([
    [
      "one null",
      (a: SolarSample) => void ((a.monthly.data.GHI as unknown[])[11] = null),
      { GHI: { 11: null } },
      ["monthly GHI for December (null)"],
    ],
    [
      "a value sent as text",
      (a: SolarSample) => void ((a.monthly.data.DNI as unknown[])[3] = "120.99"),
      { DNI: { 3: null } },
      ['monthly DNI for April (text "120.99")'],
    ],
    [
      "a missing key",
      (a: SolarSample) => void delete a.monthly.data.GTI_opta,
      { GTI_opta: all(null) },
      ["monthly GTI_opta (no array)"],
    ],
    [
      "an array that is an object",
      (a: SolarSample) => void (a.monthly.data.DIF = { 0: 1 }),
      { DIF: all(null) },
      ["monthly DIF (an object)"],
    ],
    [
      "eleven values",
      (a: SolarSample) => void (a.monthly.data.TEMP as number[]).pop(),
      { TEMP: { 11: null } },
      ["monthly TEMP for December (missing)"],
    ],
    [
      "a number too large, a boolean and a hole",
      (a: SolarSample) => {
        const pv = a.monthly.data.PVOUT_csi as unknown[];
        pv[0] = Infinity;
        pv[1] = true;
        delete pv[2];
      },
      { PVOUT_csi: { 0: null, 1: null, 2: null } },
      ["monthly PVOUT_csi for January (Infinity)", "monthly PVOUT_csi for February (a boolean)", "monthly PVOUT_csi for March (missing)"],
    ],
    [
      "a null yearly value",
      (a: SolarSample) => void (a.annual.data.TEMP = null),
      {},
      ["annual TEMP (null)"],
    ],
  ])("%s", (_name, change, gaps: Record<string, Record<number, null> | null[]>, missing) => {
    const answer = solarSample();
    change(answer);
    const { rows, yearly, missing: logged } = readSolarAnswer(answer);
    const m = sample.monthly.data as Record<string, number[]>;
    expect(rows).toHaveLength(12);
    rows.forEach((row, i) => {
      for (const key of ["TEMP", "PVOUT_csi", "DNI", "GHI", "DIF", "GTI_opta"] as const) {
        const expected = gaps[key] && i in gaps[key] ? null : m[key][i];
        expect(row[key], `${key} ${row.month}`).toBe(expected);
      }
    });
    expect(yearly).not.toBeNull();
    expect(logged).toEqual(missing);
  });

  it("keeps a complete answer silent", () => {
    expect(readSolarAnswer(solarSample()).missing).toEqual([]);
  });

  it("a long text is named in short", () => {
    const answer = solarSample();
    (answer.monthly.data.TEMP as unknown[])[0] = "x".repeat(5000);
    const [line] = readSolarAnswer(answer).missing;
    expect(line).toBe(`monthly TEMP for January (text "${"x".repeat(40)}…")`);
  });
});

describe("yearly values", () => {
  const allMissing = ["TEMP", "PVOUT_csi", "DNI", "GHI", "DIF", "GTI_opta"].map((key) => `annual ${key} (missing)`);
  it.each([
    ["no annual block", (a: SolarSample) => void delete (a as Partial<SolarSample>).annual, allMissing],
    ["annual null", (a: SolarSample) => void (a.annual = null as never), allMissing],
    ["annual empty", (a: SolarSample) => void (a.annual = {} as never), allMissing],
    ["annual as a number", (a: SolarSample) => void (a.annual = 5 as never), allMissing],
    ["annual without data", (a: SolarSample) => void delete (a.annual as Record<string, unknown>).data, allMissing],
    ["annual data null", (a: SolarSample) => void (a.annual.data = null as never), allMissing],
    [
      "annual data with no number",
      (a: SolarSample) => void (a.annual.data = { TEMP: "25", OPTA: 20 }),
      ["annual TEMP (text \"25\")", "annual PVOUT_csi (missing)", "annual DNI (missing)", "annual GHI (missing)", "annual DIF (missing)", "annual GTI_opta (missing)"],
    ],
  ])("%s: all twelve rows, no yearly values, every yearly value named", (_name, change, missing) => {
    const answer = solarSample();
    change(answer);
    const { rows, yearly, missing: logged } = readSolarAnswer(answer);
    expect(rows).toEqual(readSolarAnswer(sample).rows);
    expect(yearly).toBeNull();
    expect(logged).toEqual(missing);
  });

  it.each([
    ["missing TEMP", (a: SolarSample) => void delete a.annual.data.TEMP, "TEMP"],
    ["a text value", (a: SolarSample) => void (a.annual.data.GHI = "1823"), "GHI"],
  ])("annual data with %s: the other five are kept", (_name, change, key) => {
    const answer = solarSample();
    change(answer);
    const { yearly } = readSolarAnswer(answer);
    const expected: Record<string, number | null> = { PVOUT_csi: 1516.8125, DNI: 1249.9375, GHI: 1823.4375, DIF: 944.125, GTI_opta: 1934.0625, TEMP: 25.96 };
    expected[key] = null;
    expect(yearly).toEqual(expected);
  });
});
