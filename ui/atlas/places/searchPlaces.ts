import { foldName } from "./fold";
import { placeAt, type Gazetteer, type Place } from "./gazetteerFormat";

export const SUGGESTION_LIMIT = 8;
/** Fewer letters than this give no suggestions. */
export const MIN_QUERY_LENGTH = 2;

// How well a name matches, best first.
const EXACT = 0;
const PREFIX = 1;
const WORD_PREFIX = 2;

// A word starts after anything but a letter or a digit; letters of other
// scripts count as letters.
export function startsWord(code: number): boolean {
  if (code >= 0x80) return false;
  return !((code >= 48 && code <= 57) || (code >= 97 && code <= 122) || (code >= 65 && code <= 90));
}

// The place whose key holds offset `at` of `keys`.
function placeOf(g: Gazetteer, at: number): number {
  let low = 0;
  let high = g.size - 1;
  while (low < high) {
    const mid = (low + high + 1) >> 1;
    if (g.keyStart[mid] <= at) low = mid;
    else high = mid - 1;
  }
  return low;
}

/**
 * The best `limit` places for a typed text: names equal to it first, then
 * names that start with it, then names with a word that does; more inhabitants
 * first within each. Case and diacritics do not count.
 */
export function searchPlaces(g: Gazetteer, typed: string, limit = SUGGESTION_LIMIT): Place[] {
  const query = foldName(typed);
  if (query.length < MIN_QUERY_LENGTH || query.includes("\n") || g.size === 0) return [];
  // Per rank, the best places so far, most inhabitants first.
  const best: number[][] = [[], [], []];
  const keep = (rank: number, place: number) => {
    const list = best[rank];
    const population = g.populations[place];
    if (list.length === limit && g.populations[list[limit - 1]] >= population) return;
    let i = list.length;
    while (i > 0 && g.populations[list[i - 1]] < population) i--;
    list.splice(i, 0, place);
    if (list.length > limit) list.pop();
  };
  const { keys } = g;
  let lastPlace = -1;
  for (let at = keys.indexOf(query, 1); at >= 0; at = keys.indexOf(query, at + 1)) {
    const before = keys.charCodeAt(at - 1);
    let rank: number;
    if (before === 10) rank = keys.charCodeAt(at + query.length) === 10 ? EXACT : PREFIX;
    else if (startsWord(before)) rank = WORD_PREFIX;
    else continue;
    const place = placeOf(g, at);
    // A second word of the same name that matches ranks no better than its first.
    if (place === lastPlace) continue;
    lastPlace = place;
    keep(rank, place);
  }
  return best.flat().slice(0, limit).map((i) => placeAt(g, i));
}
