import { describe, expect, it } from "vitest";
import {
  dcAcRatio,
  designChecks,
  reviewDesign,
  siteTemperatures,
  stringRange,
  vmpAt,
  vocAt,
  type CheckId,
  type CheckStatus,
  type DesignValues,
} from "./designRules";

// The module of the worked cases: Voc 49.5 V, Vmp 41.7 V, both coefficients −0.27 %/°C.
function design(changes: {
  module?: Partial<DesignValues["module"]>;
  inverter?: Partial<DesignValues["inverter"]>;
  layout?: Partial<DesignValues["layout"]>;
  temperatures?: Partial<DesignValues["temperatures"]>;
} = {}): DesignValues {
  return {
    module: {
      pmax: 400,
      voc: 49.5,
      vmp: 41.7,
      isc: 10.5,
      imp: 9.6,
      vocCoefficient: -0.27,
      pmaxCoefficient: -0.27,
      maxSystemVoltage: 1500,
      ...changes.module,
    },
    inverter: {
      maxDcVoltage: 600,
      mpptMin: 200,
      mpptMax: 600,
      startupVoltage: null,
      mpptInputs: 2,
      maxInputCurrent: 12.5,
      maxShortCircuitCurrent: 15,
      ratedAcPower: 5000,
      ...changes.inverter,
    },
    layout: { modulesPerString: 10, stringsPerMppt: 1, mpptInputsUsed: 1, ...changes.layout },
    temperatures: { lowest: -10, highest: 45, ...changes.temperatures },
  };
}

const statusOf = (d: DesignValues, id: CheckId) => designChecks(d).find((c) => c.id === id)!;

describe("voltages at a cell temperature", () => {
  it.each([
    ["Voc(-10)", vocAt(design().module, -10), "54.18"],
    ["Voc(25)", vocAt(design().module, 25), "49.50"],
    ["Vmp(45)", vmpAt(design().module, 45), "39.45"],
    ["Vmp(60)", vmpAt(design().module, 60), "37.76"],
    ["Voc(70) of Jinko JKM620N, -0.25 %/°C", vocAt({ voc: 55.58, vocCoefficient: -0.25 }, 70), "49.33"],
  ])("%s = %s V", (_, value, text) => {
    expect(value!.toFixed(2)).toBe(text);
  });

  it("is unknown while a value it needs is", () => {
    expect(vocAt({ voc: null, vocCoefficient: -0.27 }, -10)).toBeNull();
    expect(vocAt({ voc: 49.5, vocCoefficient: null }, -10)).toBeNull();
    expect(vmpAt({ vmp: 41.7, pmaxCoefficient: -0.27 }, null)).toBeNull();
  });
});

describe("modules per string", () => {
  it.each([
    ["MPPT 200–600 V, max 600 V, -10 to 45 °C", design(), 6, 11],
    [
      "MPPT 200–1000 V, max 1000 V, -10 to 60 °C",
      design({ inverter: { maxDcVoltage: 1000, mpptMax: 1000 }, temperatures: { highest: 60 } }),
      6,
      18,
    ],
    // The module's own limit is the lower one here: floor(500 / 54.18) = 9.
    ["module max system voltage 500 V", design({ module: { maxSystemVoltage: 500 } }), 6, 9],
    // Start-up 300 V over Voc(45) = 46.83 V needs 7, more than the tracker's 6.
    ["start-up voltage 300 V", design({ inverter: { startupVoltage: 300 } }), 7, 11],
    ["start-up voltage 150 V", design({ inverter: { startupVoltage: 150 } }), 6, 11],
    // Exactly at a limit: 600 / 50 V = 12 and 200 / 40 V = 5, with no coefficient.
    [
      "limits met exactly",
      design({ module: { voc: 50, vmp: 40, vocCoefficient: 0, pmaxCoefficient: 0 } }),
      5,
      12,
    ],
    // Exactly at a limit after the temperature: 40 × (1 − 0.3 % × 20) = 37.6 V, and
    // 188 / 37.6 = 5, which the division gives as 5.000000000000001.
    [
      "temperature-corrected limit met exactly",
      design({ module: { vmp: 40, pmaxCoefficient: -0.3 }, inverter: { mpptMin: 188 } }),
      5,
      11,
    ],
  ])("%s: %i–%i", (_, d, shortest, longest) => {
    expect(stringRange(d)).toEqual({ shortest, longest, fits: true });
  });

  it("says that no length fits when the shortest exceeds the longest", () => {
    // MPPT min 550 V needs 14 modules at 39.45 V; 600 V allows only 11.
    expect(stringRange(design({ inverter: { mpptMin: 550 } }))).toEqual({ shortest: 14, longest: 11, fits: false });
    // One module alone is above the limit.
    expect(stringRange(design({ inverter: { maxDcVoltage: 50 } }))).toMatchObject({ longest: 0, fits: false });
  });

  it.each([
    ["no Voc", { module: { voc: null } }, { longest: null }],
    ["no max DC voltage", { inverter: { maxDcVoltage: null } }, { longest: null }],
    ["no module max system voltage", { module: { maxSystemVoltage: null } }, { longest: null }],
    ["no MPPT min", { inverter: { mpptMin: null } }, { shortest: null }],
    ["no highest temperature", { temperatures: { highest: null } }, { shortest: null }],
    // A coefficient that drives the voltage to zero or below gives no length.
    ["Voc(lowest) at or below zero", { module: { vocCoefficient: 3 } }, { longest: null }],
    ["Vmp(highest) at or below zero", { module: { pmaxCoefficient: -5 } }, { shortest: null }],
  ] as const)("leaves an end open with %s", (_, changes, open) => {
    const range = stringRange(design(changes));
    expect(range).toMatchObject({ ...open, fits: null });
  });
});

describe("checks", () => {
  it("fails a string of 12 of the first module on a 600 V inverter: 12 × 54.178 = 650.1 V", () => {
    const c = statusOf(design({ layout: { modulesPerString: 12 } }), "voc-cold");
    expect(c.label).toBe("String Voc at -10 °C");
    expect(c.figure!.toFixed(1)).toBe("650.1");
    expect(c.limit).toBe(600);
    expect(c.status).toBe("Fail");
    expect(statusOf(design({ layout: { modulesPerString: 11 } }), "voc-cold").status).toBe("OK");
  });

  it.each<[string, Parameters<typeof design>[0], CheckId, CheckStatus]>([
    ["5 modules: Vmp at 45 °C below MPPT min", { layout: { modulesPerString: 5 } }, "vmp-hot", "Fail"],
    ["6 modules: Vmp at 45 °C inside", { layout: { modulesPerString: 6 } }, "vmp-hot", "OK"],
    ["15 modules on a 1000 V inverter: Vmp at 25 °C above MPPT max 600 V", { layout: { modulesPerString: 15 }, inverter: { maxDcVoltage: 1000 } }, "vmp-reference", "Warning"],
    ["14 modules: 583.8 V inside MPPT max", { layout: { modulesPerString: 14 }, inverter: { maxDcVoltage: 1000 } }, "vmp-reference", "OK"],
    ["2 strings × 10.5 A = 21 A above 15 A short-circuit", { layout: { stringsPerMppt: 2 } }, "isc", "Fail"],
    ["1 string: 10.5 A", {}, "isc", "OK"],
    ["2 strings × 9.6 A = 19.2 A above 12.5 A input", { layout: { stringsPerMppt: 2 }, inverter: { maxShortCircuitCurrent: 30 } }, "imp", "Warning"],
    ["Imp exactly at the limit", { module: { imp: 12.5 } }, "imp", "OK"],
    ["3 MPPT inputs used of 2", { layout: { mpptInputsUsed: 3 } }, "mppt-inputs", "Fail"],
    ["2 MPPT inputs used of 2", { layout: { mpptInputsUsed: 2 } }, "mppt-inputs", "OK"],
    // 2 × 10 × 400 W = 8000 W on 5000 W = 1.6.
    ["DC/AC 1.6", { layout: { mpptInputsUsed: 2 } }, "dc-ac", "Warning"],
    // 15 × 500 W on 5000 W = 1.5 exactly.
    ["DC/AC 1.5 exactly", { module: { pmax: 500 }, layout: { modulesPerString: 15 } }, "dc-ac", "OK"],
  ])("%s: %s is %s", (_, changes, id, status) => {
    expect(statusOf(design(changes), id).status).toBe(status);
  });

  it("shows no status where a figure or a limit is unknown, and keeps the others", () => {
    const checks = designChecks(design({ module: { isc: null }, inverter: { mpptMax: null }, layout: { modulesPerString: null } }));
    expect(Object.fromEntries(checks.map((c) => [c.id, c.status]))).toEqual({
      "voc-cold": null,
      "vmp-hot": null,
      "vmp-reference": null,
      isc: null,
      imp: "OK",
      "mppt-inputs": "OK",
      "dc-ac": null,
    });
  });

  it("gives the DC/AC ratio and the size from all modules", () => {
    const d = design({ layout: { modulesPerString: 8, stringsPerMppt: 2, mpptInputsUsed: 2 }, module: { pmax: 620 } });
    expect(dcAcRatio(d)).toBeCloseTo((32 * 620) / 5000, 12);
    const review = reviewDesign(d);
    expect(review.totalModules).toBe(32);
    expect(review.sizeKwp).toBe(19.84);
    expect(dcAcRatio(design({ inverter: { ratedAcPower: null } }))).toBeNull();
    expect(reviewDesign(design({ module: { pmax: null } })).sizeKwp).toBeNull();
  });
});

describe("site temperatures", () => {
  it("takes the lowest and highest monthly mean the answer has", () => {
    expect(siteTemperatures([{ TEMP: 21.96 }, { TEMP: null }, { TEMP: -3.5 }, { TEMP: 30.4 }, {}])).toEqual({ lowest: -3.5, highest: 30.4 });
    expect(siteTemperatures([{ TEMP: null }])).toEqual({ lowest: null, highest: null });
  });
});
