import { describe, expect, it } from "vitest";
import { MISSING_VALUE_TEXT } from "../format";
import { energyOf, estimateEnergy, formatShown, parseSystemSize, SYSTEM_SIZE_MESSAGE } from "./energy";

describe("system size", () => {
  it.each([
    ["1", 1, "1"],
    ["2.5", 2.5, "2.5"],
    [" 3 ", 3, "3"],
    [".5", 0.5, ".5"],
    ["5.", 5, "5."],
    ["0.0001", 0.0001, "0.0001"],
    ["007", 7, "007"],
    ["1000000", 1_000_000, "1000000"],
    ["1000000.000", 1_000_000, "1000000.000"],
  ])("reads %j as %d kWp", (typed, size, text) => {
    expect(parseSystemSize(typed)).toEqual({ ok: true, size, text });
  });

  it.each([
    "",
    "   ",
    "0",
    "0.000",
    "-1",
    "+1",
    "1,5",
    "1,000",
    "1 000",
    "1e3",
    "1.2.3",
    ".",
    "abc",
    "12kWp",
    "Infinity",
    "0x10",
    "1000000.01",
    "0." + "0".repeat(400) + "1", // below the smallest number, reads as 0
  ])("refuses %j with the message", (typed) => {
    expect(parseSystemSize(typed)).toEqual({ ok: false, message: SYSTEM_SIZE_MESSAGE });
  });
});

describe("energy", () => {
  it.each([
    [140.8515625, 1, 140.8515625],
    [146.5, 2.5, 366.25],
    [0, 10, 0],
    [-1.5, 2, -3],
    [null, 1, null],
    [undefined, 1, null],
    [NaN, 1, null],
    [Infinity, 1, null],
    ["146.5", 1, null], // a value sent as text is missing, as in the month table
    [1e308, 1_000_000, null], // beyond the largest number
  ])("yield %j × %d kWp gives %j kWh", (pv, size, kWh) => {
    expect(energyOf(pv, size)).toBe(kWh);
  });

  it("takes the yearly figure from the yearly yield, not the sum of the rounded months", () => {
    const rows = Array.from({ length: 12 }, (_, i) => ({ month: `M${i}`, PVOUT_csi: 1.005 }));
    const estimate = estimateEnergy(rows, { PVOUT_csi: 12.06 }, 1);
    expect(estimate.months.map((m) => formatShown(m.kWh))).toEqual(Array(12).fill("1.00"));
    expect(formatShown(estimate.yearly)).toBe("12.06");
    expect(formatShown(estimateEnergy(rows, { PVOUT_csi: 1516.8125 }, 2.5).yearly)).toBe("3792.03");
  });

  it("leaves a missing month or yearly value missing and keeps the others", () => {
    const rows = [
      { month: "January", PVOUT_csi: 100 },
      { month: "February", PVOUT_csi: null },
      { month: "March" },
    ];
    expect(estimateEnergy(rows, null, 2)).toEqual({
      months: [
        { month: "January", kWh: 200 },
        { month: "February", kWh: null },
        { month: "March", kWh: null },
      ],
      yearly: null,
    });
    expect(estimateEnergy(rows, { PVOUT_csi: NaN }, 2).yearly).toBeNull();
  });

  it.each([
    [1.005, "1.00"],
    [366.25, "366.25"],
    [-0.004, "-0.00"],
    [1234567.891, "1234567.89"],
    [null, MISSING_VALUE_TEXT],
    [NaN, MISSING_VALUE_TEXT],
    ["1", MISSING_VALUE_TEXT],
  ])("shows %j as %j", (value, text) => {
    expect(formatShown(value)).toBe(text);
  });

  it('marks a missing value with "–"', () => {
    expect(MISSING_VALUE_TEXT).toBe("\u2013");
  });
});
