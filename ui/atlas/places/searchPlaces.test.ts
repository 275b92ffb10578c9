import path from "node:path";
import { beforeAll, describe, expect, it } from "vitest";
import { gazetteerPlaces, writeGazetteerShards } from "../../../tools/build/gazetteer";
import { readGazetteer, writeGazetteer, type Gazetteer } from "./gazetteerFormat";
import { foldName } from "./fold";
import { shardOfQuery } from "./placeShards";
import { searchPlaces } from "./searchPlaces";

const root = path.resolve(__dirname, "../../..");

describe("place search on the shipped gazetteer", () => {
  let whole: Gazetteer;
  const shards = new Map<string, Gazetteer>();
  beforeAll(() => {
    const places = gazetteerPlaces(root);
    whole = readGazetteer(writeGazetteer(places));
    for (const [key, text] of writeGazetteerShards(places)) shards.set(key, readGazetteer(text));
  }, 60_000);
  // As the page searches: in the shard of the text's first letter alone.
  const search = (typed: string) => {
    const key = shardOfQuery(typed);
    return key === null ? [] : searchPlaces(shards.get(key)!, typed);
  };

  it.each(["lj", "Sao Paulo", "san", "porto v", "mai", "new y", "'s-h", "hert", "10", "東京", "Ålesund", "Łódź", "st. ", "de la", "ma"])(
    "finds for %j in its shard just what the whole gazetteer gives",
    (typed) => {
      expect(search(typed)).toEqual(searchPlaces(whole, typed));
    },
  );

  it.each([
    ["Ljubljana", "Ljubljana", "SI", 46.05, 14.51],
    ["Sao Paulo", "São Paulo", "BR", -23.55, -46.64],
    ["Chiang Mai", "Chiang Mai", "TH", 18.79, 98.98],
    ["Lisbo", "Lisbon", "PT", 38.72, -9.13],
    // Ispravnaya (RU) is larger, but its name only starts with the text.
    ["Ispra", "Ispra", "IT", 45.81, 8.61],
    ["  sÃO   pAULO ", "São Paulo", "BR", -23.55, -46.64],
  ])("%j suggests %s (%s) first", (typed, name, country, lat, lon) => {
    const [first] = search(typed);
    expect(first).toMatchObject({ name, country });
    expect(first.latitude.toFixed(2)).toBe(lat.toFixed(2));
    expect(first.longitude.toFixed(2)).toBe(lon.toFixed(2));
  });

  it("gives readable regions, at most eight places, and nothing below two letters", () => {
    expect(search("Ispra")[0].region).toBe("Lombardy");
    expect(search("Chiang Mai")[0].region).toBe("Chiang Mai");
    expect(search("San")).toHaveLength(8);
    expect(search("L")).toEqual([]);
    expect(search(" ")).toEqual([]);
    expect(search("zzzzqqq")).toEqual([]);
  });

  it.each(["york", "paris", "mai", "santa"])("orders %j by rank, then by population", (typed) => {
    const rank = (name: string) => {
      const key = foldName(name);
      return key === typed ? 0 : key.startsWith(typed) ? 1 : 2;
    };
    const found = search(typed).map((p) => [rank(p.name), -p.population]);
    expect(found).toHaveLength(8);
    expect(found).toEqual([...found].sort((a, b) => a[0] - b[0] || a[1] - b[1]));
  });
});

// A small gazetteer of made-up places, to show each rule on its own.
describe("place ranking", () => {
  const place = (name: string, population: number, region = "R", country = "XX") => ({
    name,
    country,
    region,
    latitude: 1,
    longitude: 2,
    population,
  });
  const g = readGazetteer(
    writeGazetteer([
      place("Porto Alegre", 1_400_000),
      place("Porto", 230_000),
      place("Alto Porto", 9_000_000),
      place("Oporto", 50_000_000),
      place("Pôrto Velho", 500_000),
      place("Le Porto-Vecchio", 10_000),
      place("Portobelo", 5_000),
      place("Łódź", 700_000, "Łódź Voivodeship", "PL"),
      place("Porto", 1_000, "Other"),
    ]),
  );
  const names = (typed: string) => searchPlaces(g, typed).map((p) => `${p.name}/${p.population}`);

  it.each([
    ["porto", ["Porto/230000", "Porto/1000", "Porto Alegre/1400000", "Pôrto Velho/500000", "Portobelo/5000", "Alto Porto/9000000", "Le Porto-Vecchio/10000"]],
    ["vecchio", ["Le Porto-Vecchio/10000"]],
    ["lodz", ["Łódź/700000"]],
    ["ŁÓDŹ", ["Łódź/700000"]],
    ["porto v", ["Pôrto Velho/500000"]],
    ["rto", []],
  ])("%j", (typed, expected) => {
    expect(names(typed)).toEqual(expected);
  });

  it("keeps only the best places, however many match", () => {
    expect(searchPlaces(g, "porto", 3).map((p) => p.population)).toEqual([230_000, 1_000, 1_400_000]);
  });
});
