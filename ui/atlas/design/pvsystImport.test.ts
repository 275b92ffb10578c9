import fs from "node:fs";
import path from "node:path";
import { describe, expect, it } from "vitest";
import { decodeComponentFile, findValue, parsePvsystText } from "./pvsystFile";
import { readOndFile, readPanFile } from "./pvsystImport";

const fixtures = path.resolve(__dirname, "../../../tests/fixtures/pvsyst");
const fixture = (name: string) => new Uint8Array(fs.readFileSync(path.join(fixtures, name)));
const PAN = "Jinko_JKM620N-78HL4-BDV.PAN";
const OND = "Huawei_SUN2000-10KTL-M1_HC.OND";
const bytes = (text: string) => new TextEncoder().encode(text);

const MINIMAL_PAN = [
  "PVObject_=pvModule",
  "  PVObject_Commercial=pvCommercial",
  "    Manufacturer=Maker",
  "    Model=M-400",
  "  End of PVObject pvCommercial",
  "  PNom=400.0",
  "  Isc=10.50",
  "  Voc=49.50",
  "  Imp=9.60",
  "  Vmp=41.70",
  "  muVocSpec=-133.65",
  "  muPmpReq=-0.270",
  "  VMaxIEC=1000",
  "End of PVObject pvModule",
].join("\n");

const MINIMAL_OND = [
  "PVObject_=pvGInverter",
  "  Converter=TConverter",
  "    PNomConv=5.000",
  "    VMppMin=200",
  "    VMPPMax=600",
  "    VAbsMax=600",
  "    IMaxDC=25.0",
  "  End of TConverter",
  "  NbMPPT=2",
  "End of PVObject pvGInverter",
].join("\n");

describe("PVsyst text files", () => {
  it.each([
    ["UTF-8", [0x4d, 0xc3, 0xbc, 0x6c], "Mül"],
    ["UTF-8 with a byte-order mark", [0xef, 0xbb, 0xbf, 0x4d, 0xc3, 0xbc, 0x6c], "Mül"],
    ["Windows-1252", [0x4d, 0xfc, 0x6c, 0x20, 0xb0, 0x43, 0x20, 0x96], "Mül °C –"],
  ])("decodes %s", (_, data, text) => {
    expect(decodeComponentFile(new Uint8Array(data))).toBe(text);
  });

  it("reads nested blocks, closed by either form of End of", () => {
    const root = parsePvsystText(MINIMAL_OND.replaceAll("\n", "\r\n"))!;
    expect(root.kind).toBe("pvGInverter");
    expect(root.children.map((c) => c.kind)).toEqual(["TConverter"]);
    expect(root.values.get("NbMPPT")).toBe("2");
    expect(findValue(root, "vmppmax")).toBe("600");
    expect(findValue(root, "Nothing")).toBeNull();
  });

  it.each([
    ["an empty file", ""],
    ["a text file", "Voc=49.5\nIsc=10"],
    ["a CSV file", "Month,PVOUT_csi\nJanuary,140"],
  ])("finds no block in %s", (_, text) => {
    expect(parsePvsystText(text)).toBeNull();
  });

  it("keeps a deep nest flat past the limit instead of running out of stack", () => {
    const depth = 50_000;
    const text = ["PVObject_=pvModule", ...Array.from({ length: depth }, () => "X=TDeep"), ...Array(depth).fill("End of TDeep"), "Voc=1"].join("\n");
    const root = parsePvsystText(text)!;
    expect(findValue(root, "Nothing")).toBeNull();
  });
});

describe("module file (.PAN)", () => {
  it("fills the module fields from a PVsyst file, the Voc coefficient turned from mV/°C into %/°C", () => {
    expect(readPanFile(PAN, fixture(PAN))).toEqual({
      ok: true,
      name: "Jinko Solar JKM620N-78HL4-BDV",
      notes: [],
      values: {
        pmax: "620",
        voc: "55.58",
        vmp: "45.93",
        isc: "14.19",
        imp: "13.5",
        // −138.95 mV/°C over 55.58 V.
        vocCoefficient: "-0.25",
        pmaxCoefficient: "-0.3",
        maxSystemVoltage: "1500",
      },
    });
  });

  it("names the file when it has no maker or model", () => {
    const text = MINIMAL_PAN.replace(/.*(Manufacturer|Model)=.*\n/g, "");
    expect(readPanFile("x.pan", bytes(text))).toMatchObject({ ok: true, name: "x.pan" });
  });

  it.each([
    ["an inverter file", fixture(OND), `"${OND}" is a PVsyst inverter file (.OND), not a PVsyst module file (.PAN). No field was changed.`],
    ["a text file", bytes("hello"), '"f.PAN" is not a PVsyst module file (.PAN): it does not start with "PVObject_=pvModule". No field was changed.'],
    ["another PVsyst object", bytes("PVObject_=pvBattery\nEnd of PVObject pvBattery"), '"f.PAN" is not a PVsyst module file (.PAN): it does not start with "PVObject_=pvModule". No field was changed.'],
    ["a file without Voc and muVocSpec", bytes(MINIMAL_PAN.replace(/.*(Voc|muVocSpec)=.*\n/g, "")), '"f.PAN" lacks Voc, muVocSpec. No field was changed.'],
    ["an empty Isc", bytes(MINIMAL_PAN.replace("Isc=10.50", "Isc=")), '"f.PAN" lacks Isc. No field was changed.'],
    ["a Voc that is no number", bytes(MINIMAL_PAN.replace("Voc=49.50", "Voc=49,50")), '"f.PAN" Voc is not a number ("49,50"). No field was changed.'],
    ["a zero PNom", bytes(MINIMAL_PAN.replace("PNom=400.0", "PNom=0")), '"f.PAN" PNom is not above 0 ("0"). No field was changed.'],
    ["a file over 1 MB", new Uint8Array(1_000_001), '"f.PAN" is not a PVsyst module file (.PAN): it is larger than 1 MB. No field was changed.'],
  ])("refuses %s with a message naming what is wrong", (_, data, message) => {
    const name = data.length > 0 && message.startsWith(`"${OND}"`) ? OND : "f.PAN";
    expect(readPanFile(name, data)).toEqual({ ok: false, message });
  });

  it("names a missing key and an unusable one together", () => {
    const text = MINIMAL_PAN.replace(/.*VMaxIEC=.*\n/, "").replace("Imp=9.60", "Imp=abc");
    expect(readPanFile("f.PAN", bytes(text))).toEqual({
      ok: false,
      message: '"f.PAN" lacks VMaxIEC; Imp is not a number ("abc"). No field was changed.',
    });
  });
});

describe("inverter file (.OND)", () => {
  it("fills the inverter fields from a Windows-1252 PVsyst file, sharing IMaxDC out over the MPPT inputs", () => {
    expect(readOndFile(OND, fixture(OND))).toEqual({
      ok: true,
      name: "Huawei Technologies SUN2000-10KTL-M1 (High Current)",
      notes: ["String inputs: 2 (NbInputs).", "The file gives no start-up voltage or short-circuit current: enter them from the datasheet."],
      values: {
        maxDcVoltage: "1100",
        mpptMin: "140",
        mpptMax: "980",
        startupVoltage: "",
        mpptInputs: "2",
        maxInputCurrent: "13.5",
        maxShortCircuitCurrent: "",
        ratedAcPower: "10000",
      },
    });
  });

  it("takes a per-input current over the shared-out IMaxDC", () => {
    const text = MINIMAL_OND.replace("NbMPPT=2", "NbMPPT=2\n  IMaxMPPT=16");
    expect(readOndFile("i.OND", bytes(text))).toMatchObject({ ok: true, values: { maxInputCurrent: "16", ratedAcPower: "5000" } });
    expect(readOndFile("i.OND", bytes(MINIMAL_OND))).toMatchObject({ ok: true, values: { maxInputCurrent: "12.5" } });
  });

  it.each([
    ["a module file", fixture(PAN), `"i.OND" is a PVsyst module file (.PAN), not a PVsyst inverter file (.OND). No field was changed.`],
    ["a binary file", new Uint8Array([0, 1, 2, 255, 254, 13, 10]), '"i.OND" is not a PVsyst inverter file (.OND): it does not start with "PVObject_=pvGInverter". No field was changed.'],
    ["a file without NbMPPT and VAbsMax", bytes(MINIMAL_OND.replace(/.*(NbMPPT|VAbsMax)=.*\n/g, "")), '"i.OND" lacks VAbsMax, NbMPPT. No field was changed.'],
    ["NbMPPT of 0", bytes(MINIMAL_OND.replace("NbMPPT=2", "NbMPPT=0")), '"i.OND" NbMPPT is not a whole number of 1 or more ("0"). No field was changed.'],
    ["NbMPPT of 1.5", bytes(MINIMAL_OND.replace("NbMPPT=2", "NbMPPT=1.5")), '"i.OND" NbMPPT is not a whole number of 1 or more ("1.5"). No field was changed.'],
  ])("refuses %s with a message naming what is wrong", (_, data, message) => {
    expect(readOndFile("i.OND", data)).toEqual({ ok: false, message });
  });
});
