import { afterEach, describe, expect, it, vi } from "vitest";
import { COMPLETIONS_KEY, loadCompletions, parseCompletions, saveCompletions, withCompletion } from "./completions";

describe("stored completions", () => {
  it.each([
    ["nothing stored", null, {}],
    ["not JSON", "{oops", {}],
    ["a list", "[1,2]", {}],
    ["a number", "42", {}],
    ["null", "null", {}],
    ["an entry that is no object", '{"inverter:a":"600"}', {}],
    ["fields that are no text", '{"inverter:a":{"mpptMin":140,"mpptMax":"980","x":null}}', { "inverter:a": { mpptMax: "980" } }],
    ["a good entry", '{"inverter:a":{"mpptMin":"140"}}', { "inverter:a": { mpptMin: "140" } }],
  ])("reads %s", (_, stored, expected) => {
    expect({ ...parseCompletions(stored) }).toEqual(expected);
  });

  it("sets a field and removes it, and the entry with its last field", () => {
    const one = withCompletion({}, "inverter:a", "mpptMin", "140");
    expect(one).toEqual({ "inverter:a": { mpptMin: "140" } });
    const two = withCompletion(one, "inverter:a", "mpptMax", "980");
    expect(withCompletion(two, "inverter:a", "mpptMin", " ")).toEqual({ "inverter:a": { mpptMax: "980" } });
    expect(withCompletion(one, "inverter:a", "mpptMin", "")).toEqual({});
  });

  describe("in local storage", () => {
    afterEach(() => {
      vi.restoreAllMocks();
      localStorage.clear();
    });

    it("round-trips under the versioned key", () => {
      saveCompletions({ "inverter:a": { mpptMin: "140" } });
      expect(JSON.parse(localStorage.getItem(COMPLETIONS_KEY)!)).toEqual({ "inverter:a": { mpptMin: "140" } });
      expect({ ...loadCompletions() }).toEqual({ "inverter:a": { mpptMin: "140" } });
    });

    it("works without storage that refuses access", () => {
      vi.spyOn(window, "localStorage", "get").mockImplementation(() => {
        throw new DOMException("denied", "SecurityError");
      });
      expect(loadCompletions()).toEqual({});
      expect(() => saveCompletions({ "inverter:a": { mpptMin: "140" } })).not.toThrow();
    });
  });
});
