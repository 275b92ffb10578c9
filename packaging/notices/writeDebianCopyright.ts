// Usage: tsx writeDebianCopyright.ts OUTPUT UPSTREAM_NAME UPSTREAM_CONTACT
// Writes the package's copyright file for the source tree this file sits in.
import fs from "node:fs";
import path from "node:path";
import { readCommonLicences } from "./commonLicences";
import { renderDebianCopyright } from "./debianCopyright";
import { collectNotices } from "./notices";
import { readProjectLicence } from "./projectLicence";

const [output, upstreamName, upstreamContact] = process.argv.slice(2);
if (!output || !upstreamName || !upstreamContact) {
  console.error("usage: writeDebianCopyright.ts OUTPUT UPSTREAM_NAME UPSTREAM_CONTACT");
  process.exit(2);
}
const root = path.resolve(import.meta.dirname, "../..");
try {
  const text = renderDebianCopyright(collectNotices(root), readProjectLicence(root), { upstreamName, upstreamContact }, readCommonLicences());
  fs.mkdirSync(path.dirname(output), { recursive: true });
  fs.writeFileSync(`${output}.part`, text);
  fs.renameSync(`${output}.part`, output);
} catch (error) {
  console.error(`cannot write ${output}: ${error instanceof Error ? error.message : error}`);
  process.exit(1);
}
