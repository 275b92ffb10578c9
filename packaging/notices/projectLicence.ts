// The program's own licence, stated once in the repository's LICENSE file:
// a first line "Copyright <years> <holder>", then the terms.
import fs from "node:fs";
import path from "node:path";

export interface ProjectLicence {
  years: string;
  holder: string;
  /** SPDX-style name used wherever a licence identifier is asked for. */
  name: string;
  /** The whole file. */
  text: string;
}

export function readProjectLicence(root: string): ProjectLicence {
  const file = path.join(root, "LICENSE");
  const text = fs.readFileSync(file, "utf8").replace(/\r\n?/g, "\n").trimEnd();
  const first = /^Copyright (?:\(c\) |© )?(\d{4}(?:[-–]\d{4})?),? (.+)$/.exec(text.split("\n")[0]);
  if (!first) throw new Error(`${file} must begin with "Copyright <year> <holder>"`);
  const reserved = /^All rights reserved\.?$/im.test(text);
  if (!reserved) throw new Error(`${file}: only an "All rights reserved." licence is known to the notices`);
  return { years: first[1], holder: first[2].trim(), name: "LicenseRef-proprietary", text };
}
