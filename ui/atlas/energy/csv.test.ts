import { describe, expect, it } from "vitest";
import { csvField, csvText } from "./csv";

describe("CSV fields", () => {
  it.each([
    ["plain", "plain"],
    ["", ""],
    ["a,b", '"a,b"'],
    ['say "hi"', '"say ""hi"""'],
    ['"', '""""'],
    ["two\nlines", '"two\nlines"'],
    ["cr\rhere", '"cr\rhere"'],
    ["crlf\r\nhere", '"crlf\r\nhere"'],
    [" blanks kept ", " blanks kept "],
    ["กรุงเทพ", "กรุงเทพ"],
    ["กรุงเทพ, ไทย", '"กรุงเทพ, ไทย"'],
    ["Temp (°C)", "Temp (°C)"],
  ])("writes %j as %j", (text, field) => {
    expect(csvField(text)).toBe(field);
  });
});

describe("CSV text", () => {
  it("starts with the UTF-8 byte-order mark and ends every line with CRLF", () => {
    const text = csvText([["a", "b,c"], [], ["ก"]]);
    expect(text).toBe('\uFEFFa,"b,c"\r\n\r\nก\r\n');
    const bytes = new TextEncoder().encode(text);
    expect([...bytes.subarray(0, 3)]).toEqual([0xef, 0xbb, 0xbf]);
    expect([...bytes.subarray(-5)]).toEqual([0xe0, 0xb8, 0x81, 0x0d, 0x0a]);
  });

  it("is only the mark for no lines", () => {
    expect(csvText([])).toBe("\uFEFF");
  });
});
