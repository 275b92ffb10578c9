// Place names compared the way people type them: without case or diacritics,
// so "Sao Paulo" finds São Paulo and "lodz" finds Łódź.

// Latin letters that carry their mark in the letter itself, so decomposition
// does not separate it.
const LETTERS: Record<string, string> = {
  ß: "ss", ẞ: "SS", æ: "ae", Æ: "AE", œ: "oe", Œ: "OE", ø: "o", Ø: "O", ł: "l", Ł: "L", đ: "d", Đ: "D",
  ð: "d", Ð: "D", þ: "th", Þ: "TH", ı: "i", ħ: "h", Ħ: "H", ŧ: "t", Ŧ: "T", ŀ: "l", Ŀ: "L", ĸ: "k",
  ŋ: "ng", Ŋ: "NG", ʻ: "'", ʼ: "'", "’": "'", "‘": "'",
};
const LETTER_PATTERN = new RegExp(`[${Object.keys(LETTERS).join("")}]`, "g");
const MARKS = /\p{M}/gu;

/** The name with its diacritics taken off, letter case kept: "São Paulo" → "Sao Paulo". */
export function asciiName(name: string): string {
  // Plain ASCII is by far the most common case; it needs no work.
  if (/^[\x20-\x7e]*$/.test(name)) return name;
  return name.normalize("NFD").replace(MARKS, "").replace(LETTER_PATTERN, (c) => LETTERS[c]).normalize("NFC");
}

/** The form two names are compared in: ASCII letters, lower case, single spaces, no blanks at either end. */
export function foldName(text: string): string {
  return asciiName(text).toLowerCase().replace(/\s+/g, " ").trim();
}
