// Values a user fills in for a built-in entry whose documents leave them out,
// kept in local storage and offered again when the entry is chosen.

/** Bump the version when the stored shape changes; older entries are then ignored. */
export const COMPLETIONS_KEY = "kovaplan.design.completions.v1";

/** Entry id → field → typed text. */
export type Completions = Record<string, Record<string, string>>;

const isRecord = (value: unknown): value is Record<string, unknown> =>
  typeof value === "object" && value !== null && !Array.isArray(value);

/** What can be read of a stored text; anything else is left out. */
export function parseCompletions(stored: string | null): Completions {
  if (stored === null) return {};
  let data: unknown;
  try {
    data = JSON.parse(stored);
  } catch {
    return {};
  }
  const result: Completions = Object.create(null);
  if (!isRecord(data)) return result;
  for (const [id, fields] of Object.entries(data)) {
    if (!isRecord(fields)) continue;
    const texts: Record<string, string> = Object.create(null);
    for (const [field, text] of Object.entries(fields)) if (typeof text === "string") texts[field] = text;
    result[id] = texts;
  }
  return result;
}

/** The completions with one field of one entry set, or removed for an empty text. */
export function withCompletion(all: Completions, id: string, field: string, text: string): Completions {
  const fields = { ...all[id] };
  if (text.trim() === "") delete fields[field];
  else fields[field] = text;
  const next = { ...all, [id]: fields };
  if (Object.keys(fields).length === 0) delete next[id];
  return next;
}

// Storage may be missing or refuse access (a locked-down profile): the card works without it.
function storage(): Storage | null {
  try {
    return window.localStorage;
  } catch {
    return null;
  }
}

export function loadCompletions(): Completions {
  try {
    return parseCompletions(storage()?.getItem(COMPLETIONS_KEY) ?? null);
  } catch {
    return {};
  }
}

export function saveCompletions(all: Completions): void {
  try {
    storage()?.setItem(COMPLETIONS_KEY, JSON.stringify(all));
  } catch {
    // Full or refused: the values stay on screen for this visit.
  }
}
