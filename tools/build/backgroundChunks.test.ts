import { describe, expect, it } from "vitest";
import type { Rolldown } from "vite";
import { backgroundFiles, writeBackgroundFiles } from "./backgroundChunks";

function chunk(fileName: string, imports: string[] = [], dynamicImports: string[] = []) {
  const facadeModuleId = `/ui/${fileName.replace(".js", ".tsx")}`;
  return [fileName, { fileName, imports, dynamicImports, facadeModuleId } as unknown as Rolldown.OutputChunk] as const;
}

describe("background chunks", () => {
  const chunks = new Map([
    chunk("index.js", ["vendor.js"], ["atlas.js", "pv.js", "map.js"]),
    chunk("vendor.js"),
    chunk("atlas.js", ["vendor.js", "charts.js"], ["pdf.js"]),
    chunk("charts.js"),
    chunk("pv.js", ["controls.js"]),
    chunk("controls.js", ["vendor.js"]),
    chunk("pdf.js"),
    chunk("map.js"),
  ]);

  it("lists the chosen screens' chunks with their imports, but nothing loaded at start, no other screen and no deeper on-demand import", () => {
    expect(backgroundFiles(chunks, "index.js", ["/ui/atlas.tsx", "/ui/pv.tsx"])).toEqual(["atlas.js", "charts.js", "pv.js", "controls.js"]);
  });

  it("stops the build when a chosen screen is not loaded on demand by the start-up script", () => {
    expect(() => backgroundFiles(chunks, "index.js", ["/ui/pdf.tsx"])).toThrow("does not load /ui/pdf.tsx on demand");
  });

  it.each([
    ["double quotes", 'var a="__KOVAPLAN_BACKGROUND_CHUNKS__";'],
    ["single quotes", "var a='__KOVAPLAN_BACKGROUND_CHUNKS__';"],
    ["back quotes", "var a=`__KOVAPLAN_BACKGROUND_CHUNKS__`;"],
  ])("writes the list as a JSON string over the mark in %s", (_name, code) => {
    const written = writeBackgroundFiles(code, ["/assets/a.js", '/assets/"b".js']);
    const literal = /^var a=(.*);$/.exec(written)![1];
    expect(JSON.parse(JSON.parse(literal) as string)).toEqual(["/assets/a.js", '/assets/"b".js']);
  });

  it.each([
    ["missing", "var a=1;"],
    ["twice", 'var a="__KOVAPLAN_BACKGROUND_CHUNKS__",b="__KOVAPLAN_BACKGROUND_CHUNKS__";'],
  ])("stops the build when the mark is %s", (_name, code) => {
    expect(() => writeBackgroundFiles(code, [])).toThrow(/background-chunk mark/);
  });
});
