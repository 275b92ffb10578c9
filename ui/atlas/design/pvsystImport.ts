import { fieldText, type InverterTexts, type ModuleTexts } from "./designFields";
import { decodeComponentFile, findValue, MAX_COMPONENT_FILE_BYTES, parsePvsystText, type PvsystBlock } from "./pvsystFile";

// A PVsyst module (.PAN) or inverter (.OND) file read into the card's fields.
// A file that is of another kind, or lacks a value the fields need, changes nothing.

export type ImportResult<T> = { ok: true; name: string; values: T; notes: string[] } | { ok: false; message: string };

type ValueKind = "positive" | "signed" | "count";

const FILE_KINDS = {
  pvModule: "a PVsyst module file (.PAN)",
  pvGInverter: "a PVsyst inverter file (.OND)",
} as const;
type FileKind = keyof typeof FILE_KINDS;

/** The value given per MPPT input; without it the inverter's IMaxDC is shared out evenly. */
export const PER_MPPT_CURRENT_KEY = "IMaxMPPT";

const NUMBER = /^[-+]?(?:\d+(?:\.\d*)?|\.\d+)(?:[eE][-+]?\d+)?$/;
const NO_CHANGE = "No field was changed.";

function quoted(text: string): string {
  return JSON.stringify(text.length > 40 ? text.slice(0, 40) + "…" : text);
}

/** Reads the named keys as numbers, collecting one complaint per key that is missing or unusable. */
function readNumbers<K extends string>(block: PvsystBlock, keys: Record<K, ValueKind>) {
  const values = {} as Record<K, number>;
  const missing: string[] = [];
  const unusable: string[] = [];
  for (const key of Object.keys(keys) as K[]) {
    const text = findValue(block, key);
    if (text === null || text === "") {
      missing.push(key);
      continue;
    }
    const value = NUMBER.test(text) ? Number(text) : NaN;
    const kind = keys[key];
    if (!Number.isFinite(value)) unusable.push(`${key} is not a number (${quoted(text)})`);
    else if (kind === "positive" && !(value > 0)) unusable.push(`${key} is not above 0 (${quoted(text)})`);
    else if (kind === "count" && !(Number.isInteger(value) && value >= 1)) unusable.push(`${key} is not a whole number of 1 or more (${quoted(text)})`);
    else values[key] = value;
  }
  return { values, missing, unusable };
}

function problems(fileName: string, missing: string[], unusable: string[]): string | null {
  if (missing.length === 0 && unusable.length === 0) return null;
  const parts = [];
  if (missing.length > 0) parts.push(`lacks ${missing.join(", ")}`);
  if (unusable.length > 0) parts.push(unusable.join("; "));
  return `${quoted(fileName)} ${parts.join("; ")}. ${NO_CHANGE}`;
}

/** The file's outer block if it is of the wanted kind, or the message saying what it is instead. */
function openFile(fileName: string, bytes: Uint8Array, wanted: FileKind): { block: PvsystBlock } | { message: string } {
  const expected = FILE_KINDS[wanted];
  if (bytes.length > MAX_COMPONENT_FILE_BYTES) {
    return { message: `${quoted(fileName)} is not ${expected}: it is larger than 1 MB. ${NO_CHANGE}` };
  }
  const block = parsePvsystText(decodeComponentFile(bytes));
  if (block === null || !(block.kind in FILE_KINDS)) {
    return { message: `${quoted(fileName)} is not ${expected}: it does not start with "PVObject_=${wanted}". ${NO_CHANGE}` };
  }
  if (block.kind !== wanted) {
    return { message: `${quoted(fileName)} is ${FILE_KINDS[block.kind as FileKind]}, not ${expected}. ${NO_CHANGE}` };
  }
  return { block };
}

function nameOf(block: PvsystBlock, fileName: string): string {
  const name = [findValue(block, "Manufacturer"), findValue(block, "Model")].filter((t) => t).join(" ");
  return name || fileName;
}

export function readPanFile(fileName: string, bytes: Uint8Array): ImportResult<ModuleTexts> {
  const opened = openFile(fileName, bytes, "pvModule");
  if ("message" in opened) return { ok: false, message: opened.message };
  const { block } = opened;
  const { values: v, missing, unusable } = readNumbers(block, {
    PNom: "positive",
    Voc: "positive",
    Isc: "positive",
    Vmp: "positive",
    Imp: "positive",
    muVocSpec: "signed",
    muPmpReq: "signed",
    VMaxIEC: "positive",
  });
  const message = problems(fileName, missing, unusable);
  if (message) return { ok: false, message };
  return {
    ok: true,
    name: nameOf(block, fileName),
    notes: [],
    values: {
      pmax: fieldText(v.PNom),
      voc: fieldText(v.Voc),
      vmp: fieldText(v.Vmp),
      isc: fieldText(v.Isc),
      imp: fieldText(v.Imp),
      // mV/°C over V gives per mille; %/°C is a tenth of that.
      vocCoefficient: fieldText(v.muVocSpec / v.Voc / 10),
      pmaxCoefficient: fieldText(v.muPmpReq),
      maxSystemVoltage: fieldText(v.VMaxIEC),
    },
  };
}

export function readOndFile(fileName: string, bytes: Uint8Array): ImportResult<InverterTexts> {
  const opened = openFile(fileName, bytes, "pvGInverter");
  if ("message" in opened) return { ok: false, message: opened.message };
  const { block } = opened;
  const { values: v, missing, unusable } = readNumbers(block, {
    PNomConv: "positive",
    VMppMin: "positive",
    VMPPMax: "positive",
    VAbsMax: "positive",
    IMaxDC: "positive",
    NbMPPT: "count",
  });
  const optional = readNumbers(block, { [PER_MPPT_CURRENT_KEY]: "positive", NbInputs: "count" } as Record<string, ValueKind>);
  const message = problems(fileName, missing, [...unusable, ...optional.unusable]);
  if (message) return { ok: false, message };

  const perMppt = optional.values[PER_MPPT_CURRENT_KEY] ?? v.IMaxDC / v.NbMPPT;
  const notes = ["The file gives no start-up voltage or short-circuit current: enter them from the datasheet."];
  const inputs = optional.values.NbInputs;
  if (inputs !== undefined) notes.unshift(`String inputs: ${inputs} (NbInputs).`);
  return {
    ok: true,
    name: nameOf(block, fileName),
    notes,
    values: {
      maxDcVoltage: fieldText(v.VAbsMax),
      mpptMin: fieldText(v.VMppMin),
      mpptMax: fieldText(v.VMPPMax),
      startupVoltage: "",
      mpptInputs: fieldText(v.NbMPPT),
      maxInputCurrent: fieldText(perMppt),
      maxShortCircuitCurrent: "",
      // PNomConv is in kW.
      ratedAcPower: fieldText(v.PNomConv * 1000),
    },
  };
}
