// The build writes the list over this mark as JSON (tools/build/backgroundChunks.ts);
// unbuilt (unit tests, dev server) the list is empty.
export const BACKGROUND_CHUNKS_MARK = "__KOVAPLAN_BACKGROUND_CHUNKS__";

function readList(text: string): string[] {
  try {
    const list: unknown = JSON.parse(text);
    return Array.isArray(list) ? list.filter((item): item is string => typeof item === "string") : [];
  } catch {
    return [];
  }
}

/** Addresses of the code the interface loads on demand, and of what that code imports. */
export const backgroundChunks: readonly string[] = readList(BACKGROUND_CHUNKS_MARK);
