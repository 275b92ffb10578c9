import { describe, expect, it } from "vitest";
import { solarSample } from "../../../tests/support/fake-solar";
import { environmentCsv } from "../energy/environmentCsv";
import { readSolarAnswer } from "../months";
import { designCsvLines } from "./designCsv";
import { readDesign, type DesignTexts } from "./designFields";
import { reviewDesign } from "./designRules";

const { rows, yearly } = readSolarAnswer(solarSample());

// The worked module on a 600 V inverter, 12 in a string: the Voc check fails.
const texts: DesignTexts = {
  module: {
    pmax: "400",
    voc: "49.5",
    vmp: "41.7",
    isc: "10.5",
    imp: "9.6",
    vocCoefficient: "-0.27",
    pmaxCoefficient: "\u22120.27",
    maxSystemVoltage: "1500",
  },
  inverter: {
    maxDcVoltage: "600",
    mpptMin: "200",
    mpptMax: "600",
    startupVoltage: "",
    mpptInputs: "2",
    maxInputCurrent: "12.5",
    maxShortCircuitCurrent: "abc",
    ratedAcPower: "5000",
  },
  layout: { modulesPerString: "12", stringsPerMppt: "1", mpptInputsUsed: "1" },
  temperatures: { lowest: "-10", highest: "45" },
};

function lines(changes: Partial<DesignTexts> = {}) {
  const reading = readDesign({ ...texts, ...changes });
  return designCsvLines({
    moduleName: "Maker M-400",
    inverterName: 'Custom, "600 V"',
    reading,
    review: reviewDesign(reading.values),
    site: { lowest: 21.6, highest: null },
  });
}

describe("design lines of the CSV", () => {
  it("write module, inverter, layout, temperatures, range, size and each check with its status", () => {
    expect(lines()).toEqual([
      ["System design"],
      ["Module", "Maker M-400"],
      ["Pmax (W)", "400"],
      ["Voc (V)", "49.5"],
      ["Vmp (V)", "41.7"],
      ["Isc (A)", "10.5"],
      ["Imp (A)", "9.6"],
      ["Voc temperature coefficient (%/°C)", "-0.27"],
      ["Pmax temperature coefficient (%/°C)", "-0.27"],
      ["Module max system voltage (V)", "1500"],
      ["Inverter", 'Custom, "600 V"'],
      ["Max DC voltage (V)", "600"],
      ["MPPT min voltage (V)", "200"],
      ["MPPT max voltage (V)", "600"],
      ["Start-up voltage (V)", ""],
      ["MPPT inputs", "2"],
      ["Max input current per MPPT (A)", "12.5"],
      // Not a number on the card: empty here, and its check has no status.
      ["Max short-circuit current per MPPT (A)", ""],
      ["Rated AC power (W)", "5000"],
      ["Modules per string", "12"],
      ["Strings per MPPT", "1"],
      ["MPPT inputs used", "1"],
      ["Lowest cell temperature (°C)", "-10"],
      ["Highest cell temperature (°C)", "45"],
      ["Site lowest monthly mean temperature (°C)", "21.60"],
      ["Site highest monthly mean temperature (°C)", ""],
      ["Modules per string range", "6\u201311"],
      ["Total modules", "12"],
      ["Design system size (kWp)", "4.8"],
      [],
      ["Check", "Value", "Rule", "Limit", "Status"],
      ["String Voc at -10 °C (V)", "650.13", "at most", "600.00", "Fail"],
      ["String Vmp at 45 °C (V)", "473.38", "at least", "200.00", "OK"],
      ["String Vmp at 25 °C (V)", "500.40", "at most", "600.00", "OK"],
      ["Short-circuit current per MPPT (A)", "10.50", "at most", "", ""],
      ["Input current per MPPT (A)", "9.60", "at most", "12.50", "OK"],
      ["MPPT inputs used", "1", "at most", "2", "OK"],
      ["DC/AC ratio", "0.96", "at most", "1.50", "OK"],
    ]);
  });

  it("mark a design where no string length fits as a Fail", () => {
    const all = lines({ inverter: { ...texts.inverter, mpptMin: "550" } });
    expect(all.find((l) => l[0] === "Modules per string range")).toEqual(["Modules per string range", "no length fits", "Fail"]);
  });

  it("follow the energy table after one empty line, quoted where a field needs it", () => {
    const text = environmentCsv({ latitude: "13.756", longitude: "100.5", location: "", size: null, rows, yearly, design: lines() });
    const all = text.slice(1).split("\r\n");
    expect(all[18].startsWith("Yearly,")).toBe(true);
    expect(all.slice(19, 22)).toEqual(["", "System design", "Module,Maker M-400"]);
    expect(all[30]).toBe('Inverter,"Custom, ""600 V"""');
    expect(all.at(-2)).toBe("DC/AC ratio,0.96,at most,1.50,OK");
    expect(all.at(-1)).toBe("");
  });
});
