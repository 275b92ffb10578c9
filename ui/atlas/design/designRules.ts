// String sizing and the electrical checks of a PV design against an inverter,
// at the design's coldest and hottest cell temperatures.
//
// Modules per string, from the two string limits:
// - longest = floor(voltage limit / Voc(lowest)), the voltage limit being the
//   lower of the inverter's max DC voltage and the module's max system
//   voltage: the open-circuit string on the coldest morning must stay at or
//   below both;
// - shortest = max(ceil(MPPT min / Vmp(highest)), ceil(start-up / Voc(highest))):
//   on the hottest afternoon the string must still reach the tracker's lower
//   end while working, and the start-up voltage while open (when the
//   inverter states one).
// No length fits when shortest > longest.

export type CheckStatus = "OK" | "Warning" | "Fail";

/** A value of the design: a number, or null when its field is empty or unreadable. */
export type DesignValue = number | null;

export interface ModuleValues {
  pmax: DesignValue;
  voc: DesignValue;
  vmp: DesignValue;
  isc: DesignValue;
  imp: DesignValue;
  /** %/°C */
  vocCoefficient: DesignValue;
  /** %/°C; stands in for Vmp's own coefficient. */
  pmaxCoefficient: DesignValue;
  maxSystemVoltage: DesignValue;
}

export interface InverterValues {
  maxDcVoltage: DesignValue;
  mpptMin: DesignValue;
  mpptMax: DesignValue;
  /** Optional: null leaves the start-up condition out. */
  startupVoltage: DesignValue;
  mpptInputs: DesignValue;
  maxInputCurrent: DesignValue;
  maxShortCircuitCurrent: DesignValue;
  ratedAcPower: DesignValue;
}

export interface LayoutValues {
  modulesPerString: DesignValue;
  stringsPerMppt: DesignValue;
  mpptInputsUsed: DesignValue;
}

export interface TemperatureValues {
  lowest: DesignValue;
  highest: DesignValue;
}

export interface DesignValues {
  module: ModuleValues;
  inverter: InverterValues;
  layout: LayoutValues;
  temperatures: TemperatureValues;
}

export const REFERENCE_TEMPERATURE = 25;
export const DC_AC_WARNING_ABOVE = 1.5;

// Quotients such as 600 / 50 may land a hair off a whole number; a length
// exactly at a limit fits, and a figure exactly at a limit passes.
const TOLERANCE = 1e-9;
const floorNear = (x: number) => Math.floor(x + TOLERANCE * Math.max(1, Math.abs(x)));
const ceilNear = (x: number) => Math.ceil(x - TOLERANCE * Math.max(1, Math.abs(x)));
const above = (figure: number, limit: number) => figure > limit + TOLERANCE * Math.max(1, Math.abs(limit));
const below = (figure: number, limit: number) => figure < limit - TOLERANCE * Math.max(1, Math.abs(limit));

const known = (...values: DesignValue[]): boolean => values.every((v) => v !== null && Number.isFinite(v));
const finite = (x: number): number | null => (Number.isFinite(x) ? x : null);

/** A voltage at cell temperature t from its 25 °C value and a coefficient in %/°C. */
export function atTemperature(value25: number, coefficient: number, t: number): number {
  return value25 * (1 + (coefficient / 100) * (t - REFERENCE_TEMPERATURE));
}

export function vocAt(module: Pick<ModuleValues, "voc" | "vocCoefficient">, t: DesignValue): number | null {
  if (!known(module.voc, module.vocCoefficient, t)) return null;
  return finite(atTemperature(module.voc!, module.vocCoefficient!, t!));
}

export function vmpAt(module: Pick<ModuleValues, "vmp" | "pmaxCoefficient">, t: DesignValue): number | null {
  if (!known(module.vmp, module.pmaxCoefficient, t)) return null;
  return finite(atTemperature(module.vmp!, module.pmaxCoefficient!, t!));
}

/** The lower of the inverter's and the module's voltage limits. */
export function voltageLimit(d: DesignValues): number | null {
  const { maxDcVoltage } = d.inverter;
  const { maxSystemVoltage } = d.module;
  if (!known(maxDcVoltage, maxSystemVoltage)) return null;
  return Math.min(maxDcVoltage!, maxSystemVoltage!);
}

export interface StringRange {
  /** Null when a value it needs is missing or the temperatures give no positive voltage. */
  shortest: number | null;
  longest: number | null;
  /** False when no length fits; null while either end is unknown. */
  fits: boolean | null;
}

export function stringRange(d: DesignValues): StringRange {
  const limit = voltageLimit(d);
  const vocCold = vocAt(d.module, d.temperatures.lowest);
  const longest = limit !== null && vocCold !== null && vocCold > 0 ? floorNear(limit / vocCold) : null;

  const vmpHot = vmpAt(d.module, d.temperatures.highest);
  const { mpptMin, startupVoltage } = d.inverter;
  let shortest: number | null = null;
  if (mpptMin !== null && vmpHot !== null && vmpHot > 0) {
    shortest = Math.max(1, ceilNear(mpptMin / vmpHot));
    if (startupVoltage !== null) {
      const vocHot = vocAt(d.module, d.temperatures.highest);
      shortest = vocHot !== null && vocHot > 0 ? Math.max(shortest, ceilNear(startupVoltage / vocHot)) : null;
    }
  }
  const fits = shortest !== null && longest !== null ? shortest <= longest : null;
  return { shortest, longest, fits };
}

export type CheckId = "voc-cold" | "vmp-hot" | "vmp-reference" | "isc" | "imp" | "mppt-inputs" | "dc-ac";

export interface DesignCheck {
  id: CheckId;
  /** What is checked, e.g. "String Voc at -10 °C". */
  label: string;
  unit: "V" | "A" | "";
  figure: number | null;
  limit: number | null;
  /** "max": the figure may not exceed the limit; "min": it may not fall below it. */
  bound: "max" | "min";
  /** Null when the figure or the limit is unknown. */
  status: CheckStatus | null;
}

/** A temperature as a label shows it: the number itself, "-10" or "45.5". */
export function temperatureText(t: DesignValue): string {
  return t === null ? "–" : String(t);
}

function check(
  id: CheckId,
  label: string,
  unit: DesignCheck["unit"],
  figure: number | null,
  limit: number | null,
  bound: DesignCheck["bound"],
  failing: CheckStatus,
): DesignCheck {
  let status: CheckStatus | null = null;
  if (figure !== null && limit !== null) {
    const outside = bound === "max" ? above(figure, limit) : below(figure, limit);
    status = outside ? failing : "OK";
  }
  return { id, label, unit, figure, limit, bound, status };
}

const product = (...values: DesignValue[]): number | null =>
  known(...values) ? finite(values.reduce<number>((p, v) => p * v!, 1)) : null;

export function totalModules(layout: LayoutValues): number | null {
  return product(layout.modulesPerString, layout.stringsPerMppt, layout.mpptInputsUsed);
}

/** DC power of the design in W. */
export function dcPower(d: DesignValues): number | null {
  return product(totalModules(d.layout), d.module.pmax);
}

export function dcAcRatio(d: DesignValues): number | null {
  const dc = dcPower(d);
  const ac = d.inverter.ratedAcPower;
  return dc !== null && ac !== null && ac > 0 ? finite(dc / ac) : null;
}

export function designChecks(d: DesignValues): DesignCheck[] {
  const { modulesPerString: n, stringsPerMppt: strings } = d.layout;
  const { lowest, highest } = d.temperatures;
  const times = (count: DesignValue, value: number | null) => (value === null ? null : product(count, value));
  return [
    check("voc-cold", `String Voc at ${temperatureText(lowest)} °C`, "V", times(n, vocAt(d.module, lowest)), voltageLimit(d), "max", "Fail"),
    check("vmp-hot", `String Vmp at ${temperatureText(highest)} °C`, "V", times(n, vmpAt(d.module, highest)), d.inverter.mpptMin, "min", "Fail"),
    check("vmp-reference", `String Vmp at ${REFERENCE_TEMPERATURE} °C`, "V", product(n, d.module.vmp), d.inverter.mpptMax, "max", "Warning"),
    check("isc", "Short-circuit current per MPPT", "A", product(strings, d.module.isc), d.inverter.maxShortCircuitCurrent, "max", "Fail"),
    check("imp", "Input current per MPPT", "A", product(strings, d.module.imp), d.inverter.maxInputCurrent, "max", "Warning"),
    check("mppt-inputs", "MPPT inputs used", "", d.layout.mpptInputsUsed, d.inverter.mpptInputs, "max", "Fail"),
    check("dc-ac", "DC/AC ratio", "", dcAcRatio(d), DC_AC_WARNING_ABOVE, "max", "Warning"),
  ];
}

export interface DesignReview {
  range: StringRange;
  totalModules: number | null;
  /** kWp, rounded to the watt. */
  sizeKwp: number | null;
  checks: DesignCheck[];
}

export function reviewDesign(d: DesignValues): DesignReview {
  const dc = dcPower(d);
  return {
    range: stringRange(d),
    totalModules: totalModules(d.layout),
    sizeKwp: dc === null ? null : Math.round(dc) / 1000,
    checks: designChecks(d),
  };
}

/** The site's lowest and highest monthly mean temperature, from the values the answer has. */
export function siteTemperatures(rows: readonly { TEMP?: unknown }[]): { lowest: number | null; highest: number | null } {
  const temps = rows.map((r) => r.TEMP).filter((t): t is number => typeof t === "number" && Number.isFinite(t));
  if (temps.length === 0) return { lowest: null, highest: null };
  return { lowest: Math.min(...temps), highest: Math.max(...temps) };
}
