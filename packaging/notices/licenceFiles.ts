// A package's own licence files, split into its copyright statements and the
// licence terms, so packages with the same terms can share one text.
import fs from "node:fs";
import path from "node:path";

const licenceFileName = /^(licen[cs]e|copying|notice)([-._].*)?$/i;
// Lines that open the terms; a copyright statement never runs into them.
const termsStart = /^(permission|redistribution|all rights reserved|licensed|the software|use of|this |subject to|the above)/i;

export interface LicenceFiles {
  files: string[];
  copyright: string[];
  /** The licence terms without the copyright statements. */
  text: string;
}

export function licenceFileNames(dir: string, license: string): string[] {
  const names = fs.readdirSync(dir).filter((f) => licenceFileName.test(f) && fs.statSync(path.join(dir, f)).isFile());
  // npm's "SEE LICENSE IN <file>" names a file of any name.
  const named = /SEE LICEN[CS]E IN\s+(\S+)/i.exec(license)?.[1];
  if (named && fs.existsSync(path.join(dir, named)) && !names.includes(named)) names.push(named);
  return names.sort();
}

function isCopyrightStart(line: string): boolean {
  if (/\[yyyy\]|\{yyyy\}|\[name of copyright owner\]/i.test(line)) return false; // a template, not a statement
  return /^Copyright\b/.test(line) || /^©/.test(line) || /^\(c\)\s*\d/i.test(line);
}

export function splitCopyright(content: string): { copyright: string[]; terms: string[] } {
  const lines = content.replace(/^\uFEFF/, "").replace(/\r\n?/g, "\n").split("\n");
  const copyright: string[] = [];
  const terms: string[] = [];
  let prefix = "";
  for (let i = 0; i < lines.length; i++) {
    const line = lines[i].trim();
    // "Copyright" on a line of its own heads the "(c) ..." lines below it.
    if (line === "Copyright" && i + 1 < lines.length && /^\(c\)/i.test(lines[i + 1].trim())) {
      prefix = "Copyright ";
      continue;
    }
    if (!isCopyrightStart(line)) {
      prefix = "";
      terms.push(lines[i].replace(/\s+$/, ""));
      continue;
    }
    let statement = line.startsWith("Copyright") ? line : prefix + line;
    // A statement wrapped over several lines ends at a blank line, another statement or the terms.
    while (i + 1 < lines.length) {
      const next = lines[i + 1].trim();
      if (!next || isCopyrightStart(next) || termsStart.test(next) || next === "Copyright") break;
      statement += " " + next;
      i++;
    }
    copyright.push(statement);
  }
  return { copyright, terms };
}

// Runs of blank lines become one; blank lines at either end go.
function tidy(lines: string[]): string {
  const out: string[] = [];
  for (const line of lines) {
    if (!line && (!out.length || !out[out.length - 1])) continue;
    out.push(line);
  }
  while (out.length && !out[out.length - 1]) out.pop();
  return out.join("\n");
}

export function readLicenceFiles(dir: string, license: string): LicenceFiles {
  const files = licenceFileNames(dir, license);
  const copyright: string[] = [];
  const parts: string[] = [];
  for (const file of files) {
    const split = splitCopyright(fs.readFileSync(path.join(dir, file), "utf8"));
    for (const c of split.copyright) if (!copyright.includes(c)) copyright.push(c);
    const terms = tidy(split.terms);
    if (terms) parts.push(files.length > 1 ? `==> ${file} <==\n\n${terms}` : terms);
  }
  return { files, copyright, text: parts.join("\n\n") };
}
