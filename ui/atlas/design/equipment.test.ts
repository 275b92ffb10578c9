import { describe, expect, it } from "vitest";
import { inverters } from "../../catalogue/inverters";
import { readField } from "./designFields";
import { builtInInverters, builtInModules } from "./equipment";

describe("built-in equipment", () => {
  it("offers every catalogue model once, the M1 in both variants", () => {
    const models = new Set(inverters.map((r) => r.model));
    expect(models.size).toBe(14);
    expect(builtInInverters).toHaveLength(14 + 3);
    for (const model of models) expect(builtInInverters.some((e) => e.name.includes(model))).toBe(true);
    expect(new Set(builtInInverters.map((e) => e.id)).size).toBe(builtInInverters.length);
  });

  it("gives the M1 current limits to the High Current Version only", () => {
    for (const size of ["5", "8", "10"]) {
      const high = builtInInverters.find((e) => e.name === `Huawei SUN2000-${size}KTL-M1 (High Current Version)`)!;
      const standard = builtInInverters.find((e) => e.name === `Huawei SUN2000-${size}KTL-M1 (standard version)`)!;
      expect(high.values).toEqual({
        maxDcVoltage: "1100",
        mpptMin: "140",
        mpptMax: "980",
        startupVoltage: "200",
        mpptInputs: "2",
        maxInputCurrent: "13.5",
        maxShortCircuitCurrent: "19.5",
        ratedAcPower: String(Number(size) * 1000),
      });
      expect(standard.values).toEqual({ maxDcVoltage: "1100", ratedAcPower: String(Number(size) * 1000) });
    }
  });

  it.each([
    ["SUN2000-2KTL-L1", { ratedAcPower: "2000" }],
    ["SUN2000-8K-LC0", { ratedAcPower: "8000" }],
    ["SUN2000-25K-MB0", { maxDcVoltage: "1100", ratedAcPower: "25000" }],
  ])("starts %s with what its documents confirm and nothing else", (model, values) => {
    expect(builtInInverters.find((e) => e.name === `Huawei ${model}`)!.values).toEqual(values);
  });

  it("carries values that the card reads, with their source", () => {
    for (const entry of [...builtInModules, ...builtInInverters]) {
      expect(entry.source).not.toBe("");
      for (const text of Object.values(entry.values)) expect(readField(text!, "signed")).toMatchObject({ ok: true });
    }
  });
});
