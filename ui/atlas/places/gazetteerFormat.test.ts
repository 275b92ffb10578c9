import { describe, expect, it } from "vitest";
import { placeAt, readGazetteer, writeGazetteer } from "./gazetteerFormat";

const places = [
  { name: "São  Paulo", country: "BR", region: "São Paulo", latitude: -23.5475, longitude: -46.63611, population: 10_021_295 },
  { name: "Ispra", country: "IT", region: "Lombardy", latitude: 45.8148, longitude: 8.61294, population: 4499 },
  { name: "Nowhere\tTown", country: "XX", region: "", latitude: 0, longitude: 180, population: 0 },
];

describe("gazetteer file", () => {
  it("reads back what was written, positions at four decimals and names on one line", () => {
    const g = readGazetteer(writeGazetteer(places));
    const read = Array.from({ length: g.size }, (_, i) => placeAt(g, i));
    expect(read).toEqual([
      { name: "São Paulo", asciiName: "Sao Paulo", country: "BR", region: "São Paulo", latitude: -23.5475, longitude: -46.6361, population: 10_021_295 },
      { name: "Ispra", asciiName: "Ispra", country: "IT", region: "Lombardy", latitude: 45.8148, longitude: 8.6129, population: 4499 },
      { name: "Nowhere Town", asciiName: "Nowhere Town", country: "XX", region: "", latitude: 0, longitude: 180, population: 0 },
    ]);
    expect(g.keys).toBe("\nsao paulo\nispra\nnowhere town\n");
  });

  const good = writeGazetteer(places.slice(0, 2));
  it.each([
    ["", /line 1: the file ends early/],
    ["<!doctype html>\n<html>", /line 1: not a gazetteer/],
    [good.replace("\n2\n", "\nmany\n"), /line 2: the number of regions/],
    [good.replace("BR\tSão Paulo\t1", "BR\tSão Paulo"), /line 3: a region needs/],
    [good.replace("\nIspra\n", "\n\n"), /line 6: an empty line/],
    [good.replace("-235475\t", "-2354x75\t"), /line 9: a line holds other than whole numbers/],
    [good.replace("4499", "-4499"), /line 12: a whole number is missing/],
    [good.replace(/\n4499\n$/, "\n"), /the file ends|line 12: a whole number is missing/],
    [good.replace("-235475\t", "-935475\t"), /place 1 lies outside the globe/],
  ])("refuses a broken file with the line at fault (%#)", (text, message) => {
    expect(() => readGazetteer(text)).toThrow(message);
  });
});
