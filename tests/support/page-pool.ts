import type { Browser, BrowserContext, Page } from "playwright-core";

export interface FreshPageOptions {
  width: number;
  height: number;
  scheme: "light" | "dark";
}

// Chromium keeps at most 50 entries per tab; tests compare history lengths.
const HISTORY_ROOM = 40;

interface Pool {
  context: BrowserContext | null;
  page: Page | null;
}

// One context and one page per browser and set of options (pages a test adds
// take the context's size and scheme), handed out again in the state of a new
// run: nothing stored, no other pages, no handlers. A new context per test
// would load and compile the whole interface each time; within one context it
// comes from the cache.
const pools = new WeakMap<Browser, Map<string, Pool>>();

export async function freshPage(browser: Browser, url: string, options: FreshPageOptions): Promise<Page> {
  const { width, height, scheme } = options;
  let byOptions = pools.get(browser);
  if (!byOptions) pools.set(browser, (byOptions = new Map()));
  const key = `${scheme} ${width}x${height}`;
  let pool = byOptions.get(key);
  if (!pool) byOptions.set(key, (pool = { context: null, page: null }));
  if (!pool.context) {
    const context = await browser.newContext({ viewport: { width, height }, colorScheme: scheme });
    pool.context = context;
    const owner = pool;
    context.once("close", () => {
      if (owner.context === context) owner.context = owner.page = null;
    });
  }
  const context = pool.context;
  for (const other of context.pages()) if (other !== pool.page) await other.close();

  let page = pool.page;
  if (page && !page.isClosed()) {
    // The page may have left the origin it stored under (an error page, about:blank).
    const origins = new Set([page.url(), url].map((u) => new URL(u).origin).filter((o) => o.startsWith("http")));
    page.removeAllListeners();
    await page.unrouteAll({ behavior: "ignoreErrors" });
    await page.goto("about:blank");
    const cdp = await context.newCDPSession(page);
    for (const origin of origins)
      await cdp.send("Storage.clearDataForOrigin", { origin, storageTypes: "local_storage,session_storage" });
    await cdp.detach();
    // Scripts a test added to this page stay with it: such a page is not reused.
    if ((await page.evaluate(() => history.length)) > HISTORY_ROOM || initScripts.has(page)) {
      await page.close();
      page = null;
    }
  }
  if (!page || page.isClosed()) {
    page = await context.newPage();
    trackInitScripts(page);
  }
  pool.page = page;
  await page.setViewportSize({ width, height });
  await page.emulateMedia({ colorScheme: scheme });
  await page.mouse.move(0, 0);
  await page.goto(url);
  return page;
}

const initScripts = new WeakSet<Page>();
function trackInitScripts(page: Page) {
  const add = page.addInitScript.bind(page);
  page.addInitScript = (...args: Parameters<Page["addInitScript"]>) => {
    initScripts.add(page);
    return add(...args);
  };
}
