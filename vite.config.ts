import { defineConfig } from "vite";
import react from "@vitejs/plugin-react";
import path from "node:path";
import { thirdPartyNotices } from "./packaging/notices/vitePlugin";
import { backgroundChunks } from "./tools/build/backgroundChunks";
import { gazetteerFile } from "./tools/build/gazetteer";

// The screens whose code is fetched in the background once the first screen
// has painted; the site map's chunk comes only when the map is opened.
const backgroundScreens = ["atlas/AtlasPage.tsx", "catalogue/PvModulePage.tsx", "catalogue/InverterPage.tsx"].map((file) =>
  path.resolve(__dirname, "ui", file),
);

// Build-time settings reach the interface as import.meta.env.KOVAPLAN_*.
export default defineConfig({
  root: path.resolve(__dirname, "ui"),
  publicDir: path.resolve(__dirname, "ui/public"),
  envPrefix: "KOVAPLAN_",
  plugins: [react(), thirdPartyNotices(__dirname), backgroundChunks(backgroundScreens), gazetteerFile(__dirname)],
  build: {
    outDir: process.env.KOVAPLAN_DIST_DIR ? path.resolve(process.env.KOVAPLAN_DIST_DIR) : path.resolve(__dirname, "dist"),
    emptyOutDir: true,
    target: "es2022",
    reportCompressedSize: false,
    // One style sheet for the entry page, whatever the screens that load later import.
    cssCodeSplit: false,
  },
});
