import type { DesignValue, DesignValues } from "./designRules";

// The card's fields: their labels, what each accepts, and how a typed text reads.

export type FieldKind =
  /** A number above 0. */
  | "positive"
  /** A number above 0, or empty. */
  | "optional"
  /** Any number, such as a temperature or a coefficient. */
  | "signed"
  /** A whole number of 1 or more. */
  | "count";

export interface FieldDefinition {
  label: string;
  kind: FieldKind;
}

export const MODULE_FIELDS = {
  pmax: { label: "Pmax (W)", kind: "positive" },
  voc: { label: "Voc (V)", kind: "positive" },
  vmp: { label: "Vmp (V)", kind: "positive" },
  isc: { label: "Isc (A)", kind: "positive" },
  imp: { label: "Imp (A)", kind: "positive" },
  vocCoefficient: { label: "Voc temperature coefficient (%/°C)", kind: "signed" },
  pmaxCoefficient: { label: "Pmax temperature coefficient (%/°C)", kind: "signed" },
  maxSystemVoltage: { label: "Module max system voltage (V)", kind: "positive" },
} as const satisfies Record<keyof DesignValues["module"], FieldDefinition>;

export const INVERTER_FIELDS = {
  maxDcVoltage: { label: "Max DC voltage (V)", kind: "positive" },
  mpptMin: { label: "MPPT min voltage (V)", kind: "positive" },
  mpptMax: { label: "MPPT max voltage (V)", kind: "positive" },
  startupVoltage: { label: "Start-up voltage (V)", kind: "optional" },
  mpptInputs: { label: "MPPT inputs", kind: "count" },
  maxInputCurrent: { label: "Max input current per MPPT (A)", kind: "positive" },
  maxShortCircuitCurrent: { label: "Max short-circuit current per MPPT (A)", kind: "positive" },
  ratedAcPower: { label: "Rated AC power (W)", kind: "positive" },
} as const satisfies Record<keyof DesignValues["inverter"], FieldDefinition>;

export const LAYOUT_FIELDS = {
  modulesPerString: { label: "Modules per string", kind: "count" },
  stringsPerMppt: { label: "Strings per MPPT", kind: "count" },
  mpptInputsUsed: { label: "MPPT inputs used", kind: "count" },
} as const satisfies Record<keyof DesignValues["layout"], FieldDefinition>;

export const TEMPERATURE_FIELDS = {
  lowest: { label: "Lowest cell temperature (°C)", kind: "signed" },
  highest: { label: "Highest cell temperature (°C)", kind: "signed" },
} as const satisfies Record<keyof DesignValues["temperatures"], FieldDefinition>;

export type ModuleField = keyof typeof MODULE_FIELDS;
export type InverterField = keyof typeof INVERTER_FIELDS;
export type LayoutField = keyof typeof LAYOUT_FIELDS;
export type TemperatureField = keyof typeof TEMPERATURE_FIELDS;

export const moduleFieldKeys = Object.keys(MODULE_FIELDS) as ModuleField[];
export const inverterFieldKeys = Object.keys(INVERTER_FIELDS) as InverterField[];
export const layoutFieldKeys = Object.keys(LAYOUT_FIELDS) as LayoutField[];
export const temperatureFieldKeys = Object.keys(TEMPERATURE_FIELDS) as TemperatureField[];

export type ModuleTexts = Record<ModuleField, string>;
export type InverterTexts = Record<InverterField, string>;
export type LayoutTexts = Record<LayoutField, string>;
export type TemperatureTexts = Record<TemperatureField, string>;

export interface DesignTexts {
  module: ModuleTexts;
  inverter: InverterTexts;
  layout: LayoutTexts;
  temperatures: TemperatureTexts;
}

export const MESSAGE_EMPTY = "Enter a value.";
export const MESSAGE_NOT_A_NUMBER = 'Not a number: use digits, with "." for decimals.';
export const MESSAGE_NOT_POSITIVE = "Enter a number above 0.";
export const MESSAGE_NOT_A_COUNT = "Enter a whole number of 1 or more.";

export type FieldReading = { ok: true; value: DesignValue } | { ok: false; message: string };

// An optional sign (the hyphen or the minus sign), digits with an optional "." fraction.
const NUMBER = /^[-\u2212+]?(?:\d+(?:\.\d*)?|\.\d+)$/;

/** Reads a typed field; surrounding blanks are ignored. */
export function readField(typed: string, kind: FieldKind): FieldReading {
  const text = typed.trim();
  if (text === "") return kind === "optional" ? { ok: true, value: null } : { ok: false, message: MESSAGE_EMPTY };
  const value = NUMBER.test(text) ? Number(text.replace("\u2212", "-")) : NaN;
  if (!Number.isFinite(value)) return { ok: false, message: MESSAGE_NOT_A_NUMBER };
  if (kind === "count" && !(Number.isInteger(value) && value >= 1)) return { ok: false, message: MESSAGE_NOT_A_COUNT };
  if ((kind === "positive" || kind === "optional") && !(value > 0)) return { ok: false, message: MESSAGE_NOT_POSITIVE };
  return { ok: true, value };
}

function readGroup<K extends string>(texts: Record<K, string>, fields: Record<K, FieldDefinition>) {
  const values = {} as Record<K, DesignValue>;
  const messages: Partial<Record<K, string>> = {};
  for (const key of Object.keys(fields) as K[]) {
    const reading = readField(texts[key], fields[key].kind);
    values[key] = reading.ok ? reading.value : null;
    if (!reading.ok) messages[key] = reading.message;
  }
  return { values, messages };
}

export interface DesignReading {
  values: DesignValues;
  /** The inline message of each field that cannot be read. */
  messages: {
    module: Partial<Record<ModuleField, string>>;
    inverter: Partial<Record<InverterField, string>>;
    layout: Partial<Record<LayoutField, string>>;
    temperatures: Partial<Record<TemperatureField, string>>;
  };
}

export function readDesign(texts: DesignTexts): DesignReading {
  const module = readGroup(texts.module, MODULE_FIELDS);
  const inverter = readGroup(texts.inverter, INVERTER_FIELDS);
  const layout = readGroup(texts.layout, LAYOUT_FIELDS);
  const temperatures = readGroup(texts.temperatures, TEMPERATURE_FIELDS);
  return {
    values: { module: module.values, inverter: inverter.values, layout: layout.values, temperatures: temperatures.values },
    messages: { module: module.messages, inverter: inverter.messages, layout: layout.messages, temperatures: temperatures.messages },
  };
}

/** A number as a field holds it: no exponent, no float noise beyond six decimals. */
export function fieldText(value: number): string {
  return String(Number(value.toFixed(6)));
}
