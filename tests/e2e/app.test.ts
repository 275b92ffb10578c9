import { afterAll, beforeAll, describe, expect, it } from "vitest";
import fs from "node:fs";
import http from "node:http";
import type { AddressInfo } from "node:net";
import path from "node:path";
import { dropAddress } from "../support/drag-and-drop";
import { openFrame, serveRemotePage } from "../support/remote-frame";
import { Driver, type Session } from "../support/webdriver";
import { downloaded as savedDownload } from "../support/downloads";
import { testBinary, WINDOW_TITLE } from "../support/kovaplan-process";
import { distDir, ports } from "../support/paths";
import { startFakeSolar, type FakeSolar } from "../support/fake-solar";
import { startReportTool, type ReportToolServer } from "../support/report-tool-server";
import { BAR_COLOURS_SCRIPT, renderPage } from "../support/pdf-pages";
import { readFrameLayout } from "../support/window-frame";
import { startDesktop, waitFor, X, type Desktop } from "../support/xvfb";

// The whole program end to end: the automation build of kovaplan in a real
// window under Xvfb with openbox, driven through WebKitWebDriver, with HOME
// and the XDG folders in a temporary directory.

let desktop: Desktop;
let x: X;
let driver: Driver;
let session: Session;

const ORIGIN = "kovaplan://localhost";
// Where a frame of another origin sits when the driver must click inside it.
const CLICKABLE_FRAME = "position:fixed;left:100px;top:200px;width:400px;height:200px;z-index:99999";

beforeAll(async () => {
  desktop = await startDesktop();
  x = new X(desktop.env);
  // A stand-in system browser: records every address it is asked to open.
  installFakeBrowser(desktop);
  driver = await Driver.start(desktop.env);
  session = await openSession();
});

afterAll(async () => {
  await session?.close();
  await driver?.stop();
  await desktop?.stop();
});

async function openSession(): Promise<Session> {
  const s = await driver.session(testBinary);
  await s.waitFor('button[aria-label="Close"]', 60_000);
  return s;
}

async function restart(): Promise<void> {
  await session.close();
  await waitFor("the window to go", async () => (await x.windowsNamedAny(WINDOW_TITLE)).length === 0);
  session = await openSession();
}

async function go(pathname: string): Promise<void> {
  await session.navigate(ORIGIN + pathname);
  await session.waitFor('button[aria-label="Close"]');
}

async function screenName(): Promise<string | null> {
  return session.execute<string | null>(`
    const all = [...document.querySelectorAll("[data-screen]")];
    return all.length ? all[all.length - 1].getAttribute("data-screen") : null;`);
}

async function byText(tag: string, text: string) {
  return waitFor(`${tag} "${text}"`, async () => {
    const found = await session.byXPath(`//${tag}[normalize-space(.)="${text}" or starts-with(normalize-space(.), "${text} ")]`);
    return found[0];
  });
}

const openMenus = () => session.execute<number>(`return document.querySelectorAll("[role=menu]").length`);

// True once no popup animates and every open menu stands where it is drawn:
// the menu is mounted a frame before it is placed (off screen, until its
// position is computed), and an item pressed then is pressed at the wrong point.
const menusAtRest = () =>
  session.execute<boolean>(`
    if (document.getAnimations().some((a) => a.playState === "running")) return false;
    return [...document.querySelectorAll("[role=menu]")].every((m) => {
      const r = m.getBoundingClientRect();
      return r.top >= 0 && r.left >= 0 && r.bottom <= innerHeight && r.right <= innerWidth;
    });`);

async function chooseMenuItem(menu: string, item: string) {
  await waitFor("no open menu", async () => (await openMenus()) === 0 && (await menusAtRest()), 10_000);
  await (await byText("button", menu)).click();
  const entry = await waitFor(`${menu} → ${item}`, async () => {
    if (!(await menusAtRest())) return undefined;
    const found = await session.byXPath(`//*[@role='menuitem'][normalize-space(.)="${item}" or starts-with(normalize-space(.), "${item} ")]`);
    return found[0];
  });
  await entry.click();
}

function installFakeBrowser(d: Desktop): void {
  const apps = path.join(d.dataHome, "applications");
  fs.mkdirSync(apps, { recursive: true });
  const record = path.join(d.home, "opened-urls.txt");
  const script = path.join(d.home, "fake-browser.sh");
  fs.writeFileSync(script, `#!/bin/sh\nprintf '%s\\n' "$1" >> '${record}'\n`, { mode: 0o755 });
  fs.writeFileSync(
    path.join(apps, "fake-browser.desktop"),
    `[Desktop Entry]\nType=Application\nName=Fake browser\nExec=${script} %u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;x-scheme-handler/mailto;\n`,
  );
  fs.mkdirSync(d.env.XDG_CONFIG_HOME!, { recursive: true });
  fs.writeFileSync(
    path.join(d.env.XDG_CONFIG_HOME!, "mimeapps.list"),
    "[Default Applications]\nx-scheme-handler/http=fake-browser.desktop\nx-scheme-handler/https=fake-browser.desktop\nx-scheme-handler/mailto=fake-browser.desktop\n",
  );
}

// A local port nothing listens on. Not port 9 or another port WebKit bars by
// itself: those loads never reach the host's handling of refused addresses.
async function closedPort(): Promise<number> {
  const server = http.createServer();
  await new Promise<void>((resolve) => server.listen(0, "127.0.0.1", resolve));
  const { port } = server.address() as AddressInfo;
  await new Promise<void>((resolve) => server.close(() => resolve()));
  return port;
}

function openedUrls(): string[] {
  const file = path.join(desktop.home, "opened-urls.txt");
  return fs.existsSync(file) ? fs.readFileSync(file, "utf8").split("\n").filter(Boolean) : [];
}

function downloaded(name: string): Promise<Buffer> {
  return savedDownload(driver, desktop.downloads, name);
}

describe("start and navigation", () => {
  it("opens on the project workspace at /", async () => {
    expect(await session.currentUrl()).toBe(`${ORIGIN}/`);
    expect(await screenName()).toBe("project-workspace");
    expect(await session.execute("return document.title")).toBe("Kovaplan");
  });

  it("reaches every screen from the menu bar", async () => {
    const routes: [string | null, string, string, string][] = [
      ["Database", "PV module", "/database/PV", "pv-module"],
      ["Database", "Inverter", "/database/Inverter", "inverter"],
      ["Database", "GEO site", "/database/map", "site-map"],
      ["Tools", "Atlas", "/tools/atlas", "atlas"],
      ["Tools", "Report", "/tools/loss", "report-tool"],
      [null, "About", "/info", "about"],
      ["File", "New Project", "/new", "grid-tie"],
    ];
    for (const [menu, item, pathname, screen] of routes) {
      if (menu) {
        await chooseMenuItem(menu, item);
      } else {
        await (await byText("button", item)).click();
      }
      await waitFor(`${pathname}`, async () => (await session.currentUrl()) === ORIGIN + pathname);
      await waitFor(`the ${screen} screen`, async () => (await screenName()) === screen);
    }
  });
});

describe("state kept by the web view's profile", () => {
  it("keeps the theme toggle's choice across a restart of the program", async () => {
    await go("/");
    const isDark = () => session.execute<boolean>(`return document.documentElement.classList.contains("dark")`);
    const stored = () => session.execute<string | null>(`return localStorage.getItem("theme")`);
    const toggle = await session.find("header button:not([aria-label])");
    // From the first start's "system", a press chooses light, the next dark.
    await toggle.click();
    await waitFor("light chosen", async () => (await stored()) === "light");
    expect(await isDark()).toBe(false);
    await toggle.click();
    await waitFor("dark chosen", async () => (await stored()) === "dark");
    expect(await isDark()).toBe(true);

    await restart();
    expect(await stored()).toBe("dark");
    expect(await isDark()).toBe(true);
    await (await session.find("header button:not([aria-label])")).click();
    await waitFor("light again", async () => (await stored()) === "light");
  });
});

describe("the Atlas and its report", () => {
  let solar: FakeSolar;
  beforeAll(async () => {
    solar = await startFakeSolar({ port: ports.solar });
  });
  afterAll(async () => {
    await solar?.close();
  });

  it("fills the charts and the table from the solar service, and saves the report into Downloads without overwriting", async () => {
    await go("/tools/atlas");
    // The Atlas is a chunk of its own: a cold deep link shows it once fetched.
    await (await session.waitFor('input[aria-label="Latitude"]')).sendKeys("13.75");
    await (await session.find('input[aria-label="Longitude"]')).sendKeys("100.5");
    await (await byText("button", "Search")).click();
    await waitFor("the table", async () => (await session.findAll("table tbody tr")).length >= 12);
    expect(solar.requests.map((r) => r.loc)).toContain("13.75,100.5");
    // The charts draw once their container has been measured, after the table.
    await waitFor("both charts' bars", async () =>
      (await session.execute<number>(`return document.querySelectorAll(".recharts-bar-rectangle, .recharts-rectangle").length`)) >= 24,
    );

    const location = await session.find('input[aria-label="Location"]');
    await location.sendKeys("Bangkok");
    const download = await byText("button", "Download");
    await waitFor("Download enabled", async () => (await download.attribute("disabled")) === null);
    await download.click();
    const first = await downloaded("Bangkok_environment.pdf");
    expect(first.subarray(0, 5).toString()).toBe("%PDF-");
    // The web view draws both charts into the page image, each in its own bar colour.
    const [left, right] = await session.execute<number[][]>(BAR_COLOURS_SCRIPT);
    expect(left).not.toEqual(right);
    const png = renderPage(path.join(desktop.downloads, "Bangkok_environment.pdf"), 1, desktop.home);
    expect(png.share(20, 60, 105, 130, left)).toBeGreaterThan(0.05);
    expect(png.share(105, 60, 190, 130, right)).toBeGreaterThan(0.05);

    await waitFor("Download enabled again", async () => (await download.attribute("disabled")) === null);
    await download.click();
    const second = await downloaded("Bangkok_environment (1).pdf");
    expect(second.subarray(0, 5).toString()).toBe("%PDF-");
    expect(fs.readFileSync(path.join(desktop.downloads, "Bangkok_environment.pdf")).equals(first)).toBe(true);

    await location.clear();
    await location.sendKeys("../x/y");
    await waitFor("Download enabled again", async () => (await download.attribute("disabled")) === null);
    const listed = new Set(fs.readdirSync(desktop.downloads));
    await download.click();
    const added = await waitFor("the third report", async () => {
      const now = fs.readdirSync(desktop.downloads).filter((n) => !listed.has(n) && !n.endsWith(".wkdownload"));
      return now.length === 1 ? now[0] : undefined;
    }, 60_000);
    expect(added).toMatch(/_environment\.pdf$/);
    expect(added).not.toMatch(/[/\\]|^\./);
    await downloaded(added);
    expect(fs.existsSync(path.join(desktop.home, "x"))).toBe(false);
    expect(fs.existsSync(path.join(path.dirname(desktop.downloads), "x"))).toBe(false);
  });
});

describe("finding a site in the Atlas, offline", () => {
  let solar: FakeSolar;
  beforeAll(async () => {
    solar = await startFakeSolar({ port: ports.solar });
  });
  afterAll(async () => {
    await solar?.close();
  });

  const values = () =>
    session.execute<string[]>(
      `return ["Latitude", "Longitude", "Location"].map((n) => document.querySelector('input[aria-label="' + n + '"]').value)`,
    );

  it("suggests places from the built-in gazetteer and reads a pair of coordinates typed into one field", async () => {
    await go("/tools/atlas");
    const location = await session.waitFor('input[aria-label="Location"]');
    await location.sendKeys("Chiang Mai");
    // The option's text as the page holds it: WebDriver's visible text leaves out a span that may be cut short.
    const firstOption = () => session.execute<string | null>(`return document.querySelector('[role="listbox"] [role="option"]')?.textContent ?? null`);
    await waitFor("Chiang Mai first among the suggestions", async () => (await firstOption())?.startsWith("Chiang MaiChiang Mai, TH"));
    await location.sendKeys("\uE015\uE007"); // ArrowDown, Enter
    await waitFor("the chosen place in the fields", async () => (await values()).join("|") === "18.7904|98.9847|Chiang Mai");

    const latitude = await session.find('input[aria-label="Latitude"]');
    await latitude.clear();
    await latitude.sendKeys("13°45′22.7″N 100°30′06.5″E");
    await (await byText("button", "Search")).click();
    await waitFor("the request", async () => solar.requests.some((r) => r.loc === "13.7563,100.5018"));
    expect((await values()).slice(0, 2)).toEqual(["13.7563", "100.5018"]);
  });
});

describe("About and the report tool", () => {
  it('saves "gh.apk" from the About page\'s "Android(.apk)" link', async () => {
    await go("/info");
    await (await byText("a", "Android(.apk)")).click();
    const apk = await downloaded("gh.apk");
    const expected = fs.readFileSync(path.join(distDir, "app/gh.apk"));
    expect(apk.length).toBe(expected.length);
    expect(apk.equals(expected)).toBe(true);
  });

  it("names a saved bundle file as its link asks, through the safe-name rules, and only for links followed", async () => {
    await go("/info");
    const saved = async (linkId: string) => {
      const before = driver.log().length;
      await (await session.find(`#${linkId}`)).click();
      const line = await waitFor("the saved line", async () => /download saved: (.*)\n/.exec(driver.log().slice(before)));
      return line[1];
    };
    await session.execute(`
      const add = (id, attrs) => {
        const a = document.createElement("a");
        a.id = id;
        a.textContent = id;
        a.href = "/app/gh.apk";
        for (const [k, v] of Object.entries(attrs)) a.setAttribute(k, v);
        a.style.cssText = "display:block;position:relative;z-index:1000;font-size:24px";
        document.querySelector("main, body").prepend(a);
        return a;
      };
      add("named", { download: "Kovaplan: Android/phone.apk" });
      add("cancelled", { download: "cancelled.apk" }).addEventListener("click", (e) => e.preventDefault());
      add("unnamed", { download: "" });
    `);
    const named = await saved("named");
    expect(named).toBe(path.join(desktop.downloads, "Kovaplan_ Android_phone.apk"));
    expect(fs.readFileSync(named).equals(fs.readFileSync(path.join(distDir, "app/gh.apk")))).toBe(true);

    // A cancelled click starts no download and leaves no name for the next one.
    await (await session.find("#cancelled")).click();
    const unnamed = await saved("unnamed");
    expect(path.dirname(unnamed)).toBe(desktop.downloads);
    expect(path.basename(unnamed)).toMatch(/^gh( \(\d+\))?\.apk$/);
  });

  it("never takes the name of a file WebKit would write a download through", async () => {
    await go("/");
    const partial = path.join(desktop.downloads, "partial-probe.txt.wkdownload");
    fs.writeFileSync(partial, "someone else's partial file\n");
    await session.execute(`
      const a = document.createElement("a");
      a.href = URL.createObjectURL(new Blob(["the probe\\n"], { type: "text/plain" }));
      a.download = "partial-probe.txt";
      document.body.appendChild(a);
      a.click();
      a.remove();`);
    expect((await downloaded("partial-probe (1).txt")).toString()).toBe("the probe\n");
    expect(fs.readFileSync(partial, "utf8")).toBe("someone else's partial file\n");
    expect(fs.existsSync(path.join(desktop.downloads, "partial-probe.txt"))).toBe(false);
  });

  it("gives the embedded report tool no __HOST_IPC__", async () => {
    const tool: ReportToolServer = await startReportTool({ port: ports.reportTool });
    try {
      await go("/tools/loss");
      const frame = await session.waitFor("iframe");
      await waitFor("the tool page", async () => {
        await session.call("POST", "/frame", { id: frame.toJSON() });
        const ready = await session.execute<string>("return document.readyState + ' ' + location.href").catch(() => "");
        await session.call("POST", "/frame/parent", {});
        return ready.startsWith("complete http://127.0.0.1");
      });
      await session.call("POST", "/frame", { id: frame.toJSON() });
      const globals = await session.execute<Record<string, string>>(`
        return { ipc: typeof window.__HOST_IPC__, meta: typeof window.__HOST_METADATA__,
                 invoke: typeof window.__HOST_INVOKE__, post: typeof window.__HOST_POST_MESSAGE__ };`);
      await session.call("POST", "/frame/parent", {});
      expect(globals).toEqual({ ipc: "undefined", meta: "undefined", invoke: "undefined", post: "undefined" });
      expect(await session.execute("return typeof window.__HOST_IPC__")).toBe("function");
    } finally {
      await tool.close();
    }
  });
});

describe("links, drops and reloads", () => {
  it("sends links that open a new browsing context to the system browser, only for web and mail addresses", async () => {
    await go("/");
    const before = openedUrls().length;
    // The local file comes before a web address: once that one has reached
    // the system browser, a call for the file would have reached it first.
    const hrefs = ["https://globalsolaratlas.info/map", "mailto:team@example.com", "file:///etc/hostname", "http://example.org/page"];
    const opened = (href: string) => openedUrls().slice(before).includes(href);
    // Real clicks (user gestures) on links that open a new browsing context.
    for (const [i, href] of hrefs.entries()) {
      // Clicks less than a second apart count as one gesture, with one launch.
      if (i > 0) await new Promise((resolve) => setTimeout(resolve, 1000));
      await session.execute(`
        const a = document.createElement("a");
        a.href = arguments[0]; a.target = "_blank"; a.id = "outside-" + arguments[1]; a.textContent = "link " + arguments[1];
        a.style.cssText = "position:fixed;left:200px;top:300px;z-index:99999;font-size:30px;background:white";
        document.body.appendChild(a);`, href, i);
      await (await session.find(`#outside-${i}`)).click();
      if (!href.startsWith("file:")) await waitFor(`the system browser to get ${href}`, async () => opened(href));
      await session.execute(`document.getElementById("outside-" + arguments[0]).remove()`, i);
    }
    expect(openedUrls().slice(before).sort()).toEqual(
      ["http://example.org/page", "https://globalsolaratlas.info/map", "mailto:team@example.com"].sort(),
    );
    expect(await session.currentUrl()).toBe(`${ORIGIN}/`);
    expect(await x.windowsNamedAny(WINDOW_TITLE)).toHaveLength(1);
  });

  // The centre of the real window's content, in screen coordinates.
  async function windowCentre(): Promise<{ x: number; y: number }> {
    const id = (await x.windowsNamedAny(WINDOW_TITLE))[0];
    const g = await x.geometry(id);
    return { x: g.x + g.width / 2, y: g.y + g.height / 2 + 100 };
  }

  async function interfaceStays(): Promise<void> {
    expect(await session.currentUrl()).toBe(`${ORIGIN}/`);
    expect(await session.execute(`return !!document.querySelector('button[aria-label="Close"]')`)).toBe(true);
    expect(await x.windowsNamedAny(WINDOW_TITLE)).toHaveLength(1);
  }

  it("takes a local file dropped onto the window and tells the page, never showing the file", async () => {
    await go("/");
    const file = path.join(desktop.home, "dropped note ไทย.txt");
    fs.writeFileSync(file, "a note that must not replace the interface\n");
    const uri = `file://${encodeURI(file)}`;
    await session.execute(`
      window.__drops = [];
      window.addEventListener("kovaplan-file-drop", (e) => window.__drops.push(e.detail.paths));`);
    const drop = await dropAddress(x, desktop.env, uri, await windowCentre());
    try {
      await drop.delivered;
      const drops = await waitFor("the page's drop event", async () => {
        const seen = await session.execute<string[][]>("return window.__drops");
        return seen.length > 0 ? seen : undefined;
      });
      expect(drops).toEqual([[file]]);
      await interfaceStays();
    } finally {
      await drop.stop();
    }
  });

  it("hands a web link dropped onto the window to the system browser and keeps the interface", async () => {
    await go("/");
    const target = `http://127.0.0.1:${await closedPort()}/dropped-link`;
    const before = openedUrls().length;
    const drop = await dropAddress(x, desktop.env, target, await windowCentre());
    try {
      await drop.delivered;
      await waitFor("the system browser call", async () => openedUrls().slice(before).includes(target));
      await interfaceStays();
    } finally {
      await drop.stop();
    }
  });

  it("puts the interface back when WebKit blocks a dropped link's port by itself", async () => {
    await go("/");
    const before = driver.log().length;
    const drop = await dropAddress(x, desktop.env, "http://127.0.0.1:9/barred-port", await windowCentre());
    try {
      await drop.delivered;
      await waitFor("the refusal line", async () =>
        driver.log().slice(before).includes("navigation: refused to leave the interface for about:blank"),
      );
      await waitFor("the interface again", async () =>
        (await session.execute<boolean>(`return !!document.querySelector('button[aria-label="Close"]')`).catch(() => false)),
      );
      await interfaceStays();
    } finally {
      await drop.stop();
    }
  });

  it("refuses a top-level navigation started inside a frame of another origin", async () => {
    await go("/");
    const away = `http://127.0.0.1:${await closedPort()}`;
    const remote = await serveRemotePage(`<!doctype html><title>framed</title>
        <a id="top-link" href="${away}/from-a-frame-link" target="_top" style="font-size:40px">leave</a>`);
    const before = openedUrls().length;
    try {
      const frame = await openFrame(session, remote.url, CLICKABLE_FRAME);
      await session.call("POST", "/frame", { id: frame });
      // A real click on a target="_top" link, then a script that sets the
      // top page's address: both would replace the interface.
      await (await session.find("#top-link")).click();
      await waitFor("the link in the system browser", async () => openedUrls().slice(before).includes(`${away}/from-a-frame-link`));
      // The refused top-level load leaves the driver on the top page again.
      await session.call("POST", "/frame", { id: null });
      const sameFrame = await session.execute<unknown>(`return document.querySelector("iframe")`);
      await session.call("POST", "/frame", { id: sameFrame });
      // A script asks without a click or key of the user: refused, not launched.
      const lines = driver.log().length;
      await session.execute(`window.top.location.href = arguments[0];`, `${away}/from-a-frame-script`);
      await waitFor("the refusal line", async () =>
        driver.log().slice(lines).includes(`refused to leave the interface for ${away}/from-a-frame-script`),
      );
      expect(openedUrls().slice(before)).not.toContain(`${away}/from-a-frame-script`);
      await session.call("POST", "/frame/parent", {});
      await interfaceStays();
      expect(await session.execute(`return document.querySelector("iframe").contentWindow !== null`)).toBe(true);
    } finally {
      remote.close();
      await session.call("POST", "/frame/parent", {}).catch(() => undefined);
      await go("/");
    }
  });

  // Each attempt ends in a launch or in its refusal line.
  function outcomes(since: number, launchedBefore: number, marker: string): number {
    const refused = driver.log().slice(since).split("\n").filter((l) => l.includes("refused to leave the interface for") && l.includes(marker));
    return refused.length + openedUrls().slice(launchedBefore).filter((u) => u.includes(marker)).length;
  }

  it("launches nothing for navigations a script of the interface's own page starts", async () => {
    await go("/");
    const away = `http://127.0.0.1:${await closedPort()}`;
    const before = openedUrls().length;
    const lines = driver.log().length;
    await session.execute(`location.href = arguments[0];`, `${away}/no-gesture-web`);
    await waitFor("the web address decided", async () => outcomes(lines, before, "no-gesture") === 1);
    await session.execute(`location.href = "mailto:no-gesture@example.com";`);
    await waitFor("the mail address decided", async () => outcomes(lines, before, "no-gesture") === 2);
    expect(openedUrls().slice(before)).toEqual([]);
    await interfaceStays();
  });

  it("launches at most once for one click in a frame of another origin, whatever its timer asks afterwards", async () => {
    await go("/");
    const away = `http://127.0.0.1:${await closedPort()}`;
    const remote = await serveRemotePage(`<!doctype html><title>framed</title><button id="once" style="font-size:40px">click</button><script>
        document.getElementById("once").addEventListener("click", () => {
          let n = 0;
          const timer = setInterval(() => {
            top.location.href = n % 2 ? "mailto:timer" + n + "@example.com" : "${away}/timer" + n;
            if (++n === 8) clearInterval(timer);
          }, 500);
        });
      </script>`);
    const before = openedUrls().length;
    const lines = driver.log().length;
    try {
      const frame = await openFrame(session, remote.url, CLICKABLE_FRAME);
      await session.call("POST", "/frame", { id: frame });
      await (await session.find("#once")).click();
      await session.call("POST", "/frame", { id: null });
      await waitFor("eight outcomes", async () => outcomes(lines, before, "timer") === 8, 30_000);
      expect(openedUrls().slice(before).length).toBeLessThanOrEqual(1);
      await interfaceStays();
    } finally {
      remote.close();
      await session.call("POST", "/frame", { id: null }).catch(() => undefined);
      await go("/");
    }
  });

  it("launches once for one click whose handler asks for several launches", async () => {
    await go("/");
    const away = `http://127.0.0.1:${await closedPort()}`;
    // Each handler's first request launches; the others, by new windows, a
    // mail address or the top page's own address, are refused.
    const handlers = [
      ["window.open('https://example.org/burst-a1')", "window.open('https://example.org/burst-a2')", "location.href = 'mailto:burst-a3@example.com'"],
      ["window.open('https://example.org/burst-b1')", `location.href = '${away}/burst-b2'`],
    ];
    for (const [i, calls] of handlers.entries()) {
      // Clicks less than a second apart count as one gesture.
      if (i > 0) await new Promise((resolve) => setTimeout(resolve, 1000));
      const marker = `burst-${"ab"[i]}`;
      const before = openedUrls().length;
      const lines = driver.log().length;
      await session.execute(`
        const b = document.createElement("button");
        b.id = "burst"; b.textContent = "burst";
        b.style.cssText = "position:fixed;left:200px;top:300px;z-index:99999;font-size:30px;background:white";
        b.addEventListener("click", () => { ${calls.join("; ")} });
        document.body.appendChild(b);`);
      await (await session.find("#burst")).click();
      await waitFor(`each request of handler ${i} decided`, async () =>
        calls.every((_, n) => outcomes(lines, before, `${marker}${n + 1}`) > 0),
      );
      expect(openedUrls().slice(before)).toEqual([`https://example.org/${marker}1`]);
      const refused = driver.log().slice(lines).split("\n").filter((l) => l.includes("has already launched once"));
      expect(refused).toHaveLength(calls.length - 1);
      expect(refused.every((l) => l.startsWith("navigation: refused to leave the interface for "))).toBe(true);
      await session.execute(`document.getElementById("burst").remove()`);
      await interfaceStays();
    }
  });

  it("refuses every download a frame of another origin starts, with a line each", async () => {
    await go("/");
    const remote = await serveRemotePage("", (req, res) => {
      if (req.url?.startsWith("/report")) {
        res.writeHead(200, { "Content-Type": "application/octet-stream", "Content-Disposition": `attachment; filename="${req.url.slice(1)}.pdf.sh"` });
        res.end("#!/bin/sh\necho pwned\n");
        return;
      }
      res.writeHead(200, { "Content-Type": "text/html" });
      res.end(`<!doctype html><title>framed</title><script>
        for (let i = 1; i <= 3; i++) {
          const f = document.createElement("iframe");
          f.src = "/report" + i;
          document.documentElement.appendChild(f);
        }
      </script>`);
    });
    const listed = new Set(fs.readdirSync(desktop.downloads));
    const lines = driver.log().length;
    try {
      await openFrame(session, remote.url);
      const refused = () => driver.log().slice(lines).split("\n").filter((l) => l.startsWith("download refused: not offered by the interface's own page"));
      await waitFor("three refusals", async () => refused().length === 3);
      expect(refused().sort()).toEqual([1, 2, 3].map((i) => `download refused: not offered by the interface's own page: ${remote.url}report${i}`));
      expect(fs.readdirSync(desktop.downloads).filter((n) => !listed.has(n))).toEqual([]);
    } finally {
      remote.close();
      await go("/");
    }
  });

  it("writes the console warning and nothing else when the page reloads between a request and its reply", async () => {
    await go("/");
    const id = (await x.windowsNamedAny(WINDOW_TITLE))[0];
    const before = driver.log();
    // The request leaves while the old document is being replaced, so its
    // reply can only reach the new one, where its callbacks do not exist.
    const ids = await session.execute<number[]>(`
      const ok = window.transformCallback(() => {}, true);
      const err = window.transformCallback(() => {}, true);
      window.addEventListener("pagehide", () => {
        window.__HOST_IPC__({ cmd: "hostApi", callback: ok, error: err, __hostModule: "Window",
          message: { cmd: "manage", data: { label: "main", cmd: { type: "toggleMaximize" } } } });
      });
      return [ok, err];`);
    await session.refresh();
    await session.waitFor('button[aria-label="Close"]');
    const warning = await waitFor("the warning", async () =>
      driver.log().slice(before.length).split("\n").find((l) => l.includes(`callback id ${ids[0]}`)),
    );
    expect(warning).toContain("CONSOLE");
    expect(warning).toContain(
      `Couldn't find callback id ${ids[0]} in window. This happens when the page is reloaded while the host is still carrying out an asynchronous operation.`,
    );
    const added = driver.log().slice(before.length);
    expect(added).not.toMatch(/CONSOLE JS ERROR|bridge: dropped/);
    // The operation itself was carried out; the new page is intact.
    await waitFor("maximised", () => maximised(id));
    expect(await session.execute(`return !!document.querySelector('button[aria-label="Close"]')`)).toBe(true);
    await (await session.find('button[aria-label="Maximize"]')).click();
    await waitFor("restored", async () => !(await x.isMaximized(id)));
  });
});

// True once maximised; until then the reason, which a timeout reports.
async function maximised(id: string): Promise<boolean> {
  if (await x.isMaximized(id)) return true;
  const windows = await x.windowsNamedAny(WINDOW_TITLE);
  throw new Error(`window ${id} has state [${(await x.state(id)).join(", ")}]; windows named ${WINDOW_TITLE}: ${windows.join(", ")}; ` +
    `host output: ${driver.log().slice(-600)}`);
}

describe("the window buttons", () => {
  it("minimise, maximise, restore and finally close the real window", async () => {
    await go("/");
    const id = (await x.windowsNamedAny(WINDOW_TITLE))[0];
    await (await session.find('button[aria-label="Maximize"]')).click();
    await waitFor("maximised", () => maximised(id));
    await (await session.find('button[aria-label="Maximize"]')).click();
    await waitFor("restored", async () => !(await x.isMaximized(id)));
    // Pressed over X, not by the driver: the driver's click waits for the
    // web view to draw again after the event, and an iconified window does
    // not draw, so that click hangs whenever the window goes first.
    const { minimize } = await readFrameLayout(session);
    const g = await x.geometry(id);
    await x.click(g.x + minimize.x, g.y + minimize.y);
    await waitFor("minimised", () => x.isMinimized(id));
    await x.activate(id);
    await waitFor("shown again", async () => !(await x.isMinimized(id)));
    // The program ends under the driver's click, which then reports an error.
    await (await session.find('button[aria-label="Close"]')).click(10_000).catch(() => undefined);
    await waitFor("the window to close", async () => (await x.windowsNamedAny(WINDOW_TITLE)).length === 0);
    await session.close();
    session = await openSession(); // for afterAll
  });
});
