import { describe, expect, it } from "vitest";
import { formatCoordinateText, formatReading, formatTwoDecimals, MISSING_VALUE_TEXT, parseLeadingNumber } from "./format";

describe("formatTwoDecimals", () => {
  // "Exact half" means the stored double lies exactly halfway between two
  // hundredths; a literal such as 1.005 is stored slightly below its half.
  it.each([
    [0, "0.00"],
    [1, "1.00"],
    [25.96, "25.96"],
    [1516.8125, "1516.81"], // stored exactly, below the half
    [0.125, "0.13"], // exact half
    [0.375, "0.38"], // exact half
    [2.5, "2.50"],
    [-0.125, "-0.13"], // exact half, away from zero on the negative side
    [-1.375, "-1.38"],
    [1.005, "1.00"], // stored 1.00499999999999989…
    [2.675, "2.67"], // stored 2.67499999999999982…
    [8.345, "8.35"], // stored 8.34500000000000063…
    [0.045, "0.04"], // stored 0.04499999999999999833…
    [-1.005, "-1.00"],
    [0.015, "0.01"], // stored 0.01499999999999999944…
    [0.035, "0.04"], // stored 0.03500000000000000333…
    [0.1 + 0.2, "0.30"],
    [-0.004, "-0.00"],
    [-0.005, "-0.01"], // stored -0.00500000000000000010…
    [-5e-324, "-0.00"],
    [5e-324, "0.00"],
    [-0, "0.00"], // zero is not negative
    [0.995, "0.99"], // stored 0.99499999999999999556…
    [9.995, "9.99"], // stored 9.99499999999999921840…
    [99.99999, "100.00"],
    [1234567.891, "1234567.89"], // no grouping
    [123456789.125, "123456789.13"],
    [1e20, "100000000000000000000.00"],
    [1e21, "1000000000000000000000.00"],
    [-1.5e300, "-" + BigInt(1.5e300).toString() + ".00"], // the stored whole number, digit for digit
    [Number.MAX_VALUE, BigInt(Number.MAX_VALUE).toString() + ".00"],
    [NaN, "NaN"],
    [Infinity, "Infinity"],
    [-Infinity, "-Infinity"],
  ])("%d → %s", (value, text) => {
    expect(formatTwoDecimals(value)).toBe(text);
  });
});

describe("values of the answer", () => {
  it.each([
    [null, "\u2013"],
    [0, "0.00"],
    [-0.004, "-0.00"],
    [1516.8125, "1516.81"],
  ])("%s → %s", (value, text) => {
    expect(formatReading(value)).toBe(text);
  });

  it("shows a missing value as an en dash", () => {
    expect(MISSING_VALUE_TEXT).toBe("–");
  });
});

describe("coordinates in the report", () => {
  it.each([
    ["13.756", "13.76"],
    ["100", "100.00"],
    ["12abc", "12.00"],
    ["abc", "NaN"],
    ["", "NaN"],
    ["   ", "NaN"],
    ["  -13.756 ", "-13.76"],
    ["\t\n+7.5", "7.50"],
    ["\u00a0\u3000 8", "8.00"],
    ["1e2", "100.00"],
    ["1.5E-1x", "0.15"],
    ["1e", "1.00"],
    ["1e+", "1.00"],
    ["-.5", "-0.50"],
    [".5.5", "0.50"],
    ["5.", "5.00"],
    ["-", "NaN"],
    [".", "NaN"],
    ["Infinity", "NaN"],
    ["0x1A", "0.00"],
    ["13,75", "13.00"],
    ["-0.001", "-0.00"],
    ["1e400", "Infinity"],
  ])("%j → %s", (text, shown) => {
    expect(formatCoordinateText(text)).toBe(shown);
  });

  it("reads the longest prefix", () => {
    expect(parseLeadingNumber("12.34.56")).toBe(12.34);
    expect(parseLeadingNumber("7e3e3")).toBe(7000);
  });
});
