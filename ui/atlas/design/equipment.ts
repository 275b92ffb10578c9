import { inverters as catalogue } from "../../catalogue/inverters";
import type { InverterTexts, ModuleTexts } from "./designFields";

// Built-in equipment. An entry carries only what the maker's documents state
// (the document is named with it); every other field starts empty for the
// user to fill in from the datasheet.

export interface EquipmentEntry<T> {
  id: string;
  name: string;
  /** The documents its values come from, or why it has none. */
  source: string;
  /** Limits the documents state that have no field of their own. */
  notes: readonly string[];
  values: Partial<T>;
}

export type ModuleEntry = EquipmentEntry<ModuleTexts>;
export type InverterEntry = EquipmentEntry<InverterTexts>;

export const CUSTOM_ID = "custom";
export const CUSTOM_NAME = "Custom";

export const builtInModules: readonly ModuleEntry[] = [
  {
    id: "jinko-jkm620n-78hl4-bdv",
    name: "Jinko JKM620N-78HL4-BDV",
    source: "Jinko datasheet JKM605-625N-78HL4-BDV-F3-EN (2022)",
    notes: [],
    values: {
      pmax: "620",
      voc: "55.58",
      vmp: "45.93",
      isc: "14.19",
      imp: "13.50",
      vocCoefficient: "-0.25",
      pmaxCoefficient: "-0.30",
      maxSystemVoltage: "1500",
    },
  },
  {
    id: "trina-tsm-700neg21c.20",
    name: "Trina TSM-700NEG21C.20",
    source: "Trina datasheet Vertex N NEG21C.20, TSM_EN_2023_D",
    notes: [],
    values: {
      pmax: "700",
      voc: "48.6",
      vmp: "40.5",
      isc: "18.32",
      imp: "17.29",
      vocCoefficient: "-0.24",
      pmaxCoefficient: "-0.29",
      maxSystemVoltage: "1500",
    },
  },
];

const HIGH_CURRENT_M1_SOURCE = "Huawei technical data sheet, AU edition, High Current Version (no version number printed)";

// Only the "High Current Version" of the M1 has these limits; the standard
// variant is a separate entry with its lower string current.
const highCurrentM1: Omit<InverterTexts, "ratedAcPower"> = {
  maxDcVoltage: "1100",
  mpptMin: "140",
  mpptMax: "980",
  startupVoltage: "200",
  mpptInputs: "2",
  maxInputCurrent: "13.5",
  maxShortCircuitCurrent: "19.5",
};

const ratedAcPower = (pnom: string) => {
  const kW = /^(\d+(?:\.\d+)?)kW$/.exec(pnom);
  return kW ? String(Number(kW[1]) * 1000) : "";
};

function catalogueEntries(model: string, pnom: string): InverterEntry[] {
  const id = model.toLowerCase();
  const name = `Huawei ${model}`;
  const rated = { ratedAcPower: ratedAcPower(pnom) };
  if (model.endsWith("KTL-M1")) {
    return [
      {
        id: `${id}-high-current`,
        name: `${name} (High Current Version)`,
        source: HIGH_CURRENT_M1_SOURCE,
        notes: [],
        values: { ...highCurrentM1, ...rated },
      },
      {
        id: `${id}-standard`,
        name: `${name} (standard version)`,
        source: "Huawei user manual, issue 02 (2020-11-20); rated AC power from the catalogue; other limits not confirmed",
        notes: ["String Isc at most 15 A per string."],
        values: { maxDcVoltage: "1100", ...rated },
      },
    ];
  }
  if (model.endsWith("-MB0")) {
    return [
      {
        id,
        name,
        source: "Huawei user manual, issue 01 (2023-04-30); rated AC power from the catalogue; other limits not confirmed",
        notes: ["String Isc at most 20 A per string."],
        values: { maxDcVoltage: "1100", ...rated },
      },
    ];
  }
  if (model.endsWith("KTL-L1")) {
    return [
      {
        id,
        name,
        source: "Rated AC power from the catalogue; voltage and current limits not confirmed",
        notes: ["With a battery connected, the PV string voltage must not exceed 495 V (Huawei quick guide, issue 08)."],
        values: rated,
      },
    ];
  }
  return [{ id, name, source: "Rated AC power from the catalogue; limits not confirmed", notes: [], values: rated }];
}

/** The catalogue's models, each once (it lists one twice), with both M1 variants. */
export const builtInInverters: readonly InverterEntry[] = catalogue
  .filter((record, i) => catalogue.findIndex((other) => other.model === record.model) === i)
  .flatMap((record) => catalogueEntries(record.model, record.pnom));

export const findModule = (id: string) => builtInModules.find((e) => e.id === id) ?? null;
export const findInverter = (id: string) => builtInInverters.find((e) => e.id === id) ?? null;
