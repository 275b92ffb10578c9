import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { afterEach, describe, expect, it } from "vitest";
import {
  lockedProductionPackages,
  missingLicenceLines,
  unfoldDebianCopyright,
  withReferencedCommonLicences,
} from "../../tests/support/notices-coverage";
import { repoRoot } from "../../tests/support/paths";
import { readCommonLicences, referCommonLicences } from "./commonLicences";
import { debianLicenceName, renderDebianCopyright } from "./debianCopyright";
import { splitCopyright } from "./licenceFiles";
import { dataCredits } from "./dataCredits";
import { collectNotices } from "./notices";
import { renderPlainTextNotices } from "./plainTextNotices";
import { readProjectLicence } from "./projectLicence";

const header = { upstreamName: "Kovaplan", upstreamContact: "Kovaplan maintainers <maintainers@kovaplan.com>" };

const mit = (holder: string, wrap = false) =>
  `MIT License\n\nCopyright (c) 2020 ${holder}\n\n` +
  (wrap
    ? "Permission is hereby granted, free of charge,\nto any person obtaining a copy of this software.\n"
    : "Permission is hereby granted, free of charge, to any person obtaining a copy of this software.\n");

interface FixturePackage {
  name: string;
  version?: string;
  license?: string;
  dev?: boolean;
  files?: Record<string, string>;
  installed?: boolean;
}

let scratch: string | undefined;
afterEach(() => {
  if (scratch) fs.rmSync(scratch, { recursive: true, force: true });
  scratch = undefined;
});

// A project folder with a lock file and the packages' folders under node_modules.
function project(packages: FixturePackage[]): string {
  scratch = fs.mkdtempSync(path.join(os.tmpdir(), "kovaplan-notices-"));
  const lock: Record<string, object> = { "": { name: "app" } };
  for (const p of packages) {
    const key = `node_modules/${p.name}`;
    lock[key] = { version: p.version ?? "1.0.0", license: p.license, ...(p.dev ? { dev: true } : {}) };
    if (p.installed === false) continue;
    fs.mkdirSync(path.join(scratch, key), { recursive: true });
    fs.writeFileSync(path.join(scratch, key, "package.json"), JSON.stringify({ name: p.name }));
    for (const [file, text] of Object.entries(p.files ?? {})) fs.writeFileSync(path.join(scratch, key, file), text);
  }
  fs.writeFileSync(path.join(scratch, "package-lock.json"), JSON.stringify({ lockfileVersion: 3, packages: lock }));
  fs.writeFileSync(path.join(scratch, "LICENSE"), "Copyright 2026 Example Owner\nAll rights reserved.\n");
  return scratch;
}

describe("collecting the notices", () => {
  it("lists each production package once and prints a shared text once", () => {
    const root = project([
      { name: "alpha", license: "MIT", files: { LICENSE: mit("Alpha Authors") } },
      { name: "@scope/beta", version: "2.1.0", license: "MIT", files: { "LICENSE.md": mit("Beta Inc.", true) } },
      { name: "gamma", license: "ISC", files: { license: "ISC License\n\nCopyright 2019 Gamma\n\nPermission to use, copy.\n" } },
      { name: "tooling", license: "MIT", dev: true },
    ]);
    const notices = collectNotices(root);
    expect(notices.packages.map((p) => [p.name, p.version, p.license, p.copyright, p.group])).toEqual([
      ["@scope/beta", "2.1.0", "MIT", ["Copyright (c) 2020 Beta Inc."], 0],
      ["alpha", "1.0.0", "MIT", ["Copyright (c) 2020 Alpha Authors"], 0],
      ["gamma", "1.0.0", "ISC", ["Copyright 2019 Gamma"], 1],
    ]);
    expect(notices.groups.map((g) => [g.license, g.text])).toEqual([
      ["MIT", "MIT License\n\nPermission is hereby granted, free of charge,\nto any person obtaining a copy of this software."],
      ["ISC", "ISC License\n\nPermission to use, copy."],
    ]);

    const own = readProjectLicence(root);
    for (const rendering of [
      renderPlainTextNotices(notices, own, "Kovaplan"),
      unfoldDebianCopyright(renderDebianCopyright(notices, own, header)),
    ]) {
      expect(rendering.match(/Permission is hereby granted/g)).toHaveLength(1);
      expect(rendering).not.toContain("tooling");
      expect(missingLicenceLines(rendering, lockedProductionPackages(root))).toEqual([]);
    }
  });

  it.each<{ name: string; packages: FixturePackage[]; error: RegExp }>([
    {
      name: "a package without a licence file",
      packages: [{ name: "bare", version: "0.3.0", license: "MIT", files: { "README.md": "MIT" } }],
      error: /bare@0\.3\.0 \(MIT\) has no licence file/,
    },
    {
      name: "a licence file with nothing but the copyright",
      packages: [{ name: "thin", license: "MIT", files: { LICENSE: "Copyright 2020 Thin\n" } }],
      error: /thin@1\.0\.0 \(MIT\): its licence files LICENSE hold no licence text/,
    },
    { name: "a package that declares no licence", packages: [{ name: "quiet", files: { LICENSE: mit("Q") } }], error: /quiet@1\.0\.0 declares no licence/ },
    {
      name: "a package that is not installed",
      packages: [{ name: "absent", license: "MIT", installed: false }],
      error: /absent@1\.0\.0 \(MIT\) is not installed .*npm ci/,
    },
  ])("refuses $name", ({ packages, error }) => {
    const root = project(packages);
    expect(() => collectNotices(root)).toThrow(error);
  });

  it("takes the file named by \"SEE LICENSE IN\" and keeps every licence file of a package", () => {
    const root = project([
      {
        name: "rgb",
        license: "MIT OR SEE LICENSE IN FREE.md",
        files: { "LICENSE.md": mit("Rgb"), "FREE.md": "Feel free to use the code.\n", NOTICE: "Parts come from elsewhere.\n" },
      },
    ]);
    const [group] = collectNotices(root).groups;
    expect(group.text).toBe(
      "==> FREE.md <==\n\nFeel free to use the code.\n\n==> LICENSE.md <==\n\n" +
        "MIT License\n\nPermission is hereby granted, free of charge, to any person obtaining a copy of this software.\n\n" +
        "==> NOTICE <==\n\nParts come from elsewhere.",
    );
    expect(debianLicenceName(group)).toBe("MIT or LicenseRef-rgb-FREE");
  });
});

describe("Debian's common licences", () => {
  const demo = ["", "   DEMO LICENCE", "   Version 1", "", "1. You may use it.", "", "END OF TERMS AND CONDITIONS", "", "APPENDIX: how to apply", "   Copyright [yyyy] [name]"];
  const common = [{ file: "/usr/share/common-licenses/Demo-1", lines: demo }];
  const pointer = "On Debian systems the full text of this licence is in /usr/share/common-licenses/Demo-1.";

  it.each([
    { name: "the whole text", text: demo.join("\n"), expected: `\n${pointer}` },
    { name: "the terms without the appendix", text: `Intro\n${demo.slice(0, 7).join("\n")}\nTail`, expected: `Intro\n\n${pointer}\nTail` },
    { name: "a rewrapped heading (left whole)", text: "DEMO LICENCE Version 1\n1. You may\nuse it.\nEND OF TERMS AND CONDITIONS", expected: "DEMO LICENCE Version 1\n1. You may\nuse it.\nEND OF TERMS AND CONDITIONS" },
    { name: "changed terms (left whole)", text: "DEMO LICENCE\nVersion 1\n1. You may not use it.\nEND OF TERMS AND CONDITIONS", expected: "DEMO LICENCE\nVersion 1\n1. You may not use it.\nEND OF TERMS AND CONDITIONS" },
  ])("point at Debian's copy of the same terms: $name", ({ text, expected }) => {
    expect(referCommonLicences(text, common)).toBe(expected);
  });

  it("are pointed at only in the Debian file; the bundle file keeps the full text", () => {
    const root = project([{ name: "apache-thing", license: "Apache-2.0", files: { LICENSE: demo.join("\n") } }]);
    const notices = collectNotices(root);
    const own = readProjectLicence(root);
    expect(renderDebianCopyright(notices, own, header, common)).toContain(`License: Apache-2.0\n ${pointer}\n`);
    expect(renderPlainTextNotices(notices, own, "Kovaplan")).toContain("1. You may use it.");
  });
});

describe("copyright statements", () => {
  it.each([
    {
      name: "a statement on one line",
      text: "Copyright (c) 2022 WorkOS\n\nPermission is hereby granted",
      copyright: ["Copyright (c) 2022 WorkOS"],
    },
    {
      name: "a lone Copyright heading the (c) lines",
      text: "Copyright\n(c) 2010-2025 James Hall\n(c) 2015 yWorks GmbH\n\nPermission",
      copyright: ["Copyright (c) 2010-2025 James Hall", "Copyright (c) 2015 yWorks GmbH"],
    },
    {
      name: "a statement wrapped over lines",
      text: "Copyright (c) 2016 Alexey <https://github.com\nalexey>, snerks and other\ncontributors.\nPermission is hereby granted",
      copyright: ["Copyright (c) 2016 Alexey <https://github.com alexey>, snerks and other contributors."],
    },
    {
      name: "the template line of the Apache appendix and its (c) clause",
      text: "   (c) You must retain, in the Source form\n   Copyright [yyyy] [name of copyright owner]\n\n   Licensed under the Apache License",
      copyright: [],
    },
    { name: "a © statement followed by the rights", text: "Copyright © 2017 Nicolas\nAll rights reserved.", copyright: ["Copyright © 2017 Nicolas"] },
  ])("finds $name", ({ text, copyright }) => {
    const split = splitCopyright(text);
    expect(split.copyright).toEqual(copyright);
    // Nothing is lost: what is not a statement stays in the terms.
    for (const line of text.split("\n").map((l) => l.trim()).filter(Boolean)) {
      expect(split.copyright.join(" ") + " " + split.terms.join(" "), line).toContain(line);
    }
  });
});

describe("the notices of this project", () => {
  const notices = collectNotices(repoRoot);
  const own = readProjectLicence(repoRoot);
  const locked = lockedProductionPackages(repoRoot);

  it("name every production package of the lock file with its version", () => {
    expect(notices.packages.map((p) => `${p.name}@${p.version}`).sort()).toEqual(locked.map((p) => `${p.name}@${p.version}`).sort());
  });

  it.each([
    ["the bundle file", () => renderPlainTextNotices(notices, own, "Kovaplan")],
    [
      "the Debian copyright file",
      () => withReferencedCommonLicences(unfoldDebianCopyright(renderDebianCopyright(notices, own, header, readCommonLicences()))),
    ],
  ])("%s carries every line of every production package's licence files", (_, render) => {
    const text = render();
    expect(missingLicenceLines(text, locked)).toEqual([]);
    for (const p of locked) expect(text).toContain(`${p.name}`);
  });

  it.each([
    ["the bundle file", () => renderPlainTextNotices(notices, own, "Kovaplan")],
    ["the Debian copyright file", () => unfoldDebianCopyright(renderDebianCopyright(notices, own, header))],
  ])("%s credits GeoNames for the gazetteer's data, with the CC BY 4.0 text", (_, render) => {
    const text = render().replace(/\s+/g, " ");
    for (const credit of Object.values(dataCredits)) expect(text).toContain(credit);
    expect(text).toContain("Attribution 4.0 International");
  });

  it("state the program's own licence from LICENSE", () => {
    expect(own).toMatchObject({ holder: "Dedirevida.TBN", name: "LicenseRef-proprietary" });
    const debian = renderDebianCopyright(notices, own, header);
    expect(debian).toContain(`Files: *\nCopyright: ${own.years} ${own.holder}\nLicense: ${own.name}\n Copyright`);
  });
});
