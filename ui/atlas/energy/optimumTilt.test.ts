import { describe, expect, it } from "vitest";
import { solarSample } from "../../../tests/support/fake-solar";
import { formatOptimumTilt, readOptimumTilt } from "./optimumTilt";

const withOpta = (opta: unknown) => ({ annual: { data: { PVOUT_csi: 1, OPTA: opta } } });

describe("optimum tilt", () => {
  it("reads the sample answer's yearly OPTA", () => {
    expect(readOptimumTilt(solarSample())).toBe(20);
  });

  it.each([
    [20, 20],
    [19.5, 20],
    [33.4, 33],
    [0, 0],
    [-0, 0],
    [90, 90],
    [90.4, null],
    [-1, null],
    ["20", null],
    [null, null],
    [NaN, null],
    [Infinity, null],
  ])("OPTA %j gives %j", (opta, degrees) => {
    expect(Object.is(readOptimumTilt(withOpta(opta)), degrees)).toBe(true);
  });

  it.each([
    ["no OPTA", { annual: { data: { PVOUT_csi: 1 } } }],
    ["no yearly data", { annual: {} }],
    ["no annual block", { monthly: {} }],
    ["an annual array", { annual: [{ data: { OPTA: 20 } }] }],
    ["a text answer", "<html>"],
    ["null", null],
    ["an inherited OPTA", { annual: { data: Object.create({ OPTA: 20 }) } }],
  ])("gives none for %s", (_, answer) => {
    expect(readOptimumTilt(answer)).toBeNull();
  });

  it("writes whole degrees", () => {
    expect(formatOptimumTilt(20)).toBe("Optimum tilt: 20°");
  });
});
