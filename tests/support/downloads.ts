import fs from "node:fs";
import path from "node:path";
import type { Driver } from "./webdriver";
import { waitFor } from "./xvfb";

// A file the program saved into a Downloads folder, read once the program
// reports it whole (its "download saved:" line), never while it is written.
export async function downloaded(driver: Driver, folder: string, name: string): Promise<Buffer> {
  const file = path.join(folder, name);
  await waitFor(`${name} in Downloads`, async () => driver.log().includes(`download saved: ${file}\n`), 60_000, 250);
  return fs.readFileSync(file);
}
