// Adds the third-party notices to every interface build, generated from the
// lock file and the installed packages, so the bundle never carries stale ones.
import type { Plugin } from "vite";
import { collectNotices } from "./notices";
import { renderPlainTextNotices } from "./plainTextNotices";
import { readProjectLicence } from "./projectLicence";

export const noticesFileName = "third-party-licences.txt";

export function thirdPartyNotices(root: string): Plugin {
  return {
    name: "kovaplan-third-party-notices",
    apply: "build",
    generateBundle() {
      const source = renderPlainTextNotices(collectNotices(root), readProjectLicence(root), "Kovaplan");
      this.emitFile({ type: "asset", fileName: noticesFileName, source });
    },
  };
}
