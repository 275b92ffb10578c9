// Comma-separated text as spreadsheet programs read it: UTF-8 with a
// byte-order mark, CRLF line ends, quotes only where a field needs them.

export const CSV_BYTE_ORDER_MARK = "\uFEFF";

const NEEDS_QUOTES = /[",\r\n]/;

export function csvField(text: string): string {
  return NEEDS_QUOTES.test(text) ? `"${text.replaceAll('"', '""')}"` : text;
}

/** The lines joined with CRLF, each line ended by one, after the mark. */
export function csvText(lines: readonly (readonly string[])[]): string {
  return CSV_BYTE_ORDER_MARK + lines.map((fields) => fields.map(csvField).join(",") + "\r\n").join("");
}
