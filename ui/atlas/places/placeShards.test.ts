import { describe, expect, it } from "vitest";
import { shardOfQuery, shardsOfName } from "./placeShards";

describe("gazetteer shards", () => {
  it.each([
    ["Ljubljana", ["l"]],
    ["Le Porto-Vecchio", ["l", "p", "v"]],
    ["'s-Hertogenbosch", ["_", "s", "h"]],
    ["Łódź", ["l"]],
    ["Ústí nad Labem", ["u", "n", "l"]],
    ["10th of Ramadan City", ["1", "o", "r", "c"]],
    ["東京", ["_"]],
  ])("%j is in the shards of its words' first letters", (name, keys) => {
    expect([...shardsOfName(name)].sort()).toEqual([...keys].sort());
  });

  it.each([
    ["Sao Paulo", "s"],
    ["  Ústí", "u"],
    ["'s-H", "_"],
    ["東京", "_"],
    ["   ", null],
  ])("%j is searched in shard %j", (typed, key) => {
    expect(shardOfQuery(typed)).toBe(key);
  });
});
