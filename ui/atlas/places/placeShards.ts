// The gazetteer ships as shards, one per first letter of a word: every match a
// search ranks (the whole name, its start, the start of one of its words)
// begins where a word of the folded name begins, so the shard of the typed
// text's first letter holds every place that can match, and a search loads
// and scans that shard alone. A place with words of different first letters
// is in each of their shards.
import { asciiName, foldName } from "./fold";
import { startsWord } from "./searchPlaces";

const LETTERS = "abcdefghijklmnopqrstuvwxyz0123456789";
/** Letters of other scripts, digits' neighbours and marks share one shard. */
const OTHER = "_";

export const SHARD_KEYS: readonly string[] = [...LETTERS, OTHER];

const keyOfChar = (c: string) => (LETTERS.includes(c) ? c : OTHER);

/** Where the build puts a shard in the bundle. */
export function shardFile(key: string): string {
  return `/places/${key}.txt`;
}

/** The shard a typed text is searched in; null when it folds to nothing. */
export function shardOfQuery(typed: string): string | null {
  const query = foldName(typed);
  return query === "" ? null : keyOfChar(query[0]);
}

/**
 * The shards a place belongs in: those of each letter that starts a word of
 * its key, the form the reader folds it to (see `readGazetteer`).
 */
export function shardsOfName(name: string): Set<string> {
  const key = asciiName(name.replace(/\s+/g, " ").trim()).toLowerCase();
  const keys = new Set<string>();
  for (let i = 0; i < key.length; i++) {
    if (i === 0 || startsWord(key.charCodeAt(i - 1))) keys.add(keyOfChar(key[i]));
  }
  return keys;
}
