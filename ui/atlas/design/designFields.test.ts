import { describe, expect, it } from "vitest";
import {
  fieldText,
  MESSAGE_EMPTY,
  MESSAGE_NOT_A_COUNT,
  MESSAGE_NOT_A_NUMBER,
  MESSAGE_NOT_POSITIVE,
  readDesign,
  readField,
  type FieldKind,
} from "./designFields";

describe("a typed field", () => {
  it.each<[string, FieldKind, number | null]>([
    ["620", "positive", 620],
    [" 55.58 ", "positive", 55.58],
    [".5", "positive", 0.5],
    ["", "optional", null],
    ["  ", "optional", null],
    ["200", "optional", 200],
    ["-10", "signed", -10],
    ["\u221210", "signed", -10],
    ["+0.5", "signed", 0.5],
    ["0", "signed", 0],
    ["12", "count", 12],
    ["12.0", "count", 12],
  ])("reads %j (%s) as %j", (typed, kind, value) => {
    expect(readField(typed, kind)).toEqual({ ok: true, value });
  });

  it.each<[string, FieldKind, string]>([
    ["", "positive", MESSAGE_EMPTY],
    [" ", "count", MESSAGE_EMPTY],
    ["", "signed", MESSAGE_EMPTY],
    ["abc", "positive", MESSAGE_NOT_A_NUMBER],
    ["1,5", "signed", MESSAGE_NOT_A_NUMBER],
    ["1e3", "positive", MESSAGE_NOT_A_NUMBER],
    ["12V", "positive", MESSAGE_NOT_A_NUMBER],
    ["Infinity", "signed", MESSAGE_NOT_A_NUMBER],
    ["9".repeat(400), "positive", MESSAGE_NOT_A_NUMBER],
    ["0", "positive", MESSAGE_NOT_POSITIVE],
    ["-5", "optional", MESSAGE_NOT_POSITIVE],
    ["0", "count", MESSAGE_NOT_A_COUNT],
    ["2.5", "count", MESSAGE_NOT_A_COUNT],
    ["-1", "count", MESSAGE_NOT_A_COUNT],
  ])("refuses %j (%s) with a message", (typed, kind, message) => {
    expect(readField(typed, kind)).toEqual({ ok: false, message });
  });

  it("leaves a field that cannot be read out of the values and gives its message", () => {
    const texts = {
      module: { pmax: "620", voc: "", vmp: "x", isc: "1", imp: "1", vocCoefficient: "-0.25", pmaxCoefficient: "-0.3", maxSystemVoltage: "1500" },
      inverter: { maxDcVoltage: "1100", mpptMin: "140", mpptMax: "980", startupVoltage: "", mpptInputs: "2", maxInputCurrent: "13.5", maxShortCircuitCurrent: "19.5", ratedAcPower: "10000" },
      layout: { modulesPerString: "8", stringsPerMppt: "0", mpptInputsUsed: "2" },
      temperatures: { lowest: "-10", highest: "70" },
    };
    const { values, messages } = readDesign(texts);
    expect([values.module.voc, values.module.vmp, values.inverter.startupVoltage, values.layout.stringsPerMppt]).toEqual([null, null, null, null]);
    expect(messages).toEqual({
      module: { voc: MESSAGE_EMPTY, vmp: MESSAGE_NOT_A_NUMBER },
      inverter: {},
      layout: { stringsPerMppt: MESSAGE_NOT_A_COUNT },
      temperatures: {},
    });
  });

  it.each([
    [-0.25009, "-0.25009"],
    [13.5, "13.5"],
    [0.1 + 0.2, "0.3"],
    [10000, "10000"],
  ])("writes %d into a field as %j", (value, text) => {
    expect(fieldText(value)).toBe(text);
  });
});
