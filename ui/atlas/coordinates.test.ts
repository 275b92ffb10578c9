import { describe, expect, it } from "vitest";
import { coordinateRangeProblem, readCoordinates, MESSAGE_LATITUDE_RANGE, MESSAGE_LONGITUDE_RANGE } from "./coordinates";

const pair = (latitude: string, longitude: string) => ({ kind: "pair", latitude, longitude });
const one = (axis: string | null, value: string) => ({ kind: "one", axis, value });
const other = { kind: "other" };

describe("readCoordinates", () => {
  it.each([
    ["13.7563, 100.5018", pair("13.7563", "100.5018")],
    ["13.7563 100.5018", pair("13.7563", "100.5018")],
    ["13.7563,100.5018", pair("13.7563", "100.5018")],
    ["13,7563; 100,5018", pair("13.7563", "100.5018")],
    ["13,7563, 100,5018", pair("13.7563", "100.5018")],
    ["-33.8688, 151.2093", pair("-33.8688", "151.2093")],
    [" −33.8688 ,  +151.2093 ", pair("-33.8688", "151.2093")],
    ["13°45′22.7″N 100°30′06.5″E", pair("13.7563", "100.5018")],
    [`13°45'22.7"N, 100°30'06.5"E`, pair("13.7563", "100.5018")],
    ["13° 45' 22.7'' N 100° 30' 06.5'' E", pair("13.7563", "100.5018")],
    ["N 13°45′22.7″ E 100°30′06.5″", pair("13.7563", "100.5018")],
    ["33°52′7.7″S 151°12′33.5″E", pair("-33.8688", "151.2093")],
    ["45°48.888'N 8°36.776'E", pair("45.8148", "8.6129")],
    ["100°30′06.5″E 13°45′22.7″N", pair("13.7563", "100.5018")],
    ["22.9068S 43.1729W", pair("-22.9068", "-43.1729")],
    ["13°45′22.7″N", one("latitude", "13.7563")],
    ["8°36.776'E", one("longitude", "8.6129")],
    ["13°45′", one(null, "13.7500")],
    // A single plain number stays as typed.
    ["13.7563", other],
    ["13,7563", other],
    ["151.2099e0", other],
    ["13.75e 100.5w", other],
    ["", other],
    ["Bangkok", other],
    ["13.75 100.5 7", other],
    ["13°N 14°S", other],
    ["N13°E", other],
    ["13°75′N 100°E", other],
    ["-13°S 100°E", other],
  ])("%j", (text, expected) => {
    expect(readCoordinates(text)).toEqual(expected);
  });
});

describe("coordinateRangeProblem", () => {
  it.each([
    ["90", "180", null],
    ["-90", "-180", null],
    ["90.0001", "0", { field: "latitude", message: MESSAGE_LATITUDE_RANGE }],
    ["-91", "0", { field: "latitude", message: MESSAGE_LATITUDE_RANGE }],
    ["0", "180.5", { field: "longitude", message: MESSAGE_LONGITUDE_RANGE }],
    ["0", "-200", { field: "longitude", message: MESSAGE_LONGITUDE_RANGE }],
    // Texts that are no plain number go to the service as before.
    ["  ", "100.5", null],
    ["abc", "999x", null],
  ])("%j, %j", (latitude, longitude, expected) => {
    expect(coordinateRangeProblem(latitude, longitude)).toEqual(expected);
  });
});
