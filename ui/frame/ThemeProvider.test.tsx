import { act, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { ThemeProvider, applyStoredTheme, useTheme } from "./ThemeProvider";
import { ThemeToggle } from "./ThemeToggle";

// jsdom has no media queries; this stands in for the system colour-scheme
// query so a test can flip it and see the provider follow.
function systemQuery(initiallyDark: boolean) {
  let dark = initiallyDark;
  const listeners = new Set<(event: MediaQueryListEvent) => void>();
  const original = window.matchMedia;
  window.matchMedia = (query: string) =>
    ({
      get matches() {
        return query === "(prefers-color-scheme: dark)" && dark;
      },
      media: query,
      onchange: null,
      addEventListener: (_: string, fn: (event: MediaQueryListEvent) => void) => listeners.add(fn),
      removeEventListener: (_: string, fn: (event: MediaQueryListEvent) => void) => listeners.delete(fn),
      addListener: () => {},
      removeListener: () => {},
      dispatchEvent: () => false,
    }) as unknown as MediaQueryList;
  return {
    set(next: boolean) {
      dark = next;
      act(() => listeners.forEach((fn) => fn({ matches: next } as MediaQueryListEvent)));
    },
    restore() {
      window.matchMedia = original;
    },
  };
}

function Probe() {
  const { theme, resolvedTheme, systemTheme, themes } = useTheme();
  return (
    <output data-testid="probe">
      {JSON.stringify({ theme, resolvedTheme, systemTheme, themes })}
    </output>
  );
}

function mount() {
  return render(
    <ThemeProvider attribute="class" defaultTheme="system" enableSystem>
      <ThemeToggle />
      <Probe />
    </ThemeProvider>,
  );
}

const probe = () => JSON.parse(screen.getByTestId("probe").textContent ?? "{}");
const root = document.documentElement;
const stored = () => localStorage.getItem("theme");

let cleanupQuery: (() => void) | undefined;
afterEach(() => {
  cleanupQuery?.();
  cleanupQuery = undefined;
  vi.restoreAllMocks();
});

function withSystem(dark: boolean) {
  const query = systemQuery(dark);
  cleanupQuery = query.restore;
  return query;
}

describe("ThemeToggle", () => {
  it.each([
    { before: "light", system: false, shownBefore: "light", after: "dark", shownAfter: "dark" },
    { before: "dark", system: false, shownBefore: "dark", after: "light", shownAfter: "light" },
    { before: "system", system: false, shownBefore: "light", after: "light", shownAfter: "light" },
    { before: "system", system: true, shownBefore: "dark", after: "light", shownAfter: "light" },
    { before: "light", system: true, shownBefore: "light", after: "dark", shownAfter: "dark" },
    { before: "dark", system: true, shownBefore: "dark", after: "light", shownAfter: "light" },
    // An unknown word counts as "system"; the next press stores "light".
    { before: "sepia", system: true, shownBefore: "dark", after: "light", shownAfter: "light" },
  ])("setting $before (system dark: $system) → $after", ({ before, system, shownBefore, after, shownAfter }) => {
    withSystem(system);
    localStorage.setItem("theme", before);
    mount();
    expect([...root.classList]).toEqual([shownBefore]);
    expect(probe().theme).toBe(before === "sepia" ? "system" : before);

    fireEvent.click(screen.getByRole("button", { name: "Toggle theme" }));

    expect(stored()).toBe(after);
    expect(probe().theme).toBe(after);
    expect([...root.classList]).toEqual([shownAfter]);
    expect(root.style.colorScheme).toBe(shownAfter);
  });

  it("two presses from a light system setting: nothing visible, then dark", () => {
    withSystem(false);
    mount();
    const toggle = screen.getByRole("button", { name: "Toggle theme" });
    expect([...root.classList]).toEqual(["light"]);
    fireEvent.click(toggle);
    expect([...root.classList]).toEqual(["light"]);
    expect(stored()).toBe("light");
    fireEvent.click(toggle);
    expect([...root.classList]).toEqual(["dark"]);
    expect(stored()).toBe("dark");
  });

  it("draws the moon and the sun as stroked outlines in fixed colours", () => {
    mount();
    const moon = document.querySelector('svg[data-icon="moon"]')!;
    const sun = document.querySelector('svg[data-icon="sun"]')!;
    for (const [icon, colour] of [
      [moon, "#000000"],
      [sun, "#ffffff"],
    ] as const) {
      expect(icon.getAttribute("width")).toBe("30");
      expect(icon.getAttribute("height")).toBe("30");
      expect(icon.getAttribute("viewBox")).toBe("0 0 24 24");
      expect(icon.getAttribute("stroke")).toBe(colour);
      expect(icon.getAttribute("fill")).toBe("none");
      expect(icon.getAttribute("stroke-width")).toBe("2");
      expect(icon.getAttribute("stroke-linecap")).toBe("round");
      expect(icon.getAttribute("stroke-linejoin")).toBe("round");
    }
    const circle = sun.querySelector("circle")!;
    expect([circle.getAttribute("cx"), circle.getAttribute("cy"), circle.getAttribute("r")]).toEqual(["12", "12", "4"]);
    const rays = [...sun.querySelectorAll("line")].map((line) => {
      const [x1, y1, x2, y2] = ["x1", "y1", "x2", "y2"].map((a) => Number(line.getAttribute(a)) - 12);
      return { inner: Math.hypot(x1, y1), outer: Math.hypot(x2, y2), angle: Math.round((Math.atan2(x1, -y1) * 180) / Math.PI) };
    });
    expect(rays).toHaveLength(8);
    for (const ray of rays) {
      expect(ray.inner).toBeCloseTo(8, 2);
      expect(ray.outer).toBeCloseTo(9, 2);
    }
    expect(rays.map((r) => (r.angle + 360) % 360).sort((a, b) => a - b)).toEqual([0, 45, 90, 135, 180, 225, 270, 315]);
    // The two 60 × 60 boxes: the moon for the light scheme, the sun for the dark one.
    expect(moon.parentElement!.className).toMatch(/h-\[60px\] w-\[60px\].*dark:hidden/);
    expect(sun.parentElement!.className).toMatch(/hidden h-\[60px\] w-\[60px\].*dark:flex/);
  });
});

describe("ThemeProvider start-up", () => {
  it.each([
    { name: "absent", value: null, theme: "system", classes: ["light"], colorScheme: "light" },
    { name: "empty", value: "", theme: "system", classes: ["light"], colorScheme: "light" },
    { name: "a space", value: " ", theme: "system", classes: ["light"], colorScheme: "light" },
    { name: "words with a space", value: "dark mode", theme: "system", classes: ["light"], colorScheme: "light" },
    { name: "a tab", value: "dark\t", theme: "system", classes: ["light"], colorScheme: "light" },
    { name: "a new line", value: "\ndark", theme: "system", classes: ["light"], colorScheme: "light" },
    { name: "light", value: "light", theme: "light", classes: ["light"], colorScheme: "light" },
    { name: "dark", value: "dark", theme: "dark", classes: ["dark"], colorScheme: "dark" },
    { name: "system", value: "system", theme: "system", classes: ["light"], colorScheme: "light" },
    { name: "an unknown word", value: "sepia", theme: "system", classes: ["light"], colorScheme: "light" },
    { name: "a utility class name", value: "hidden", theme: "system", classes: ["light"], colorScheme: "light" },
    { name: "upper case", value: "DARK", theme: "system", classes: ["light"], colorScheme: "light" },
  ])("stored value $name", ({ value, theme, classes, colorScheme }) => {
    if (value !== null) localStorage.setItem("theme", value);
    mount();
    expect(probe().theme).toBe(theme);
    expect([...root.classList]).toEqual(classes);
    expect(root.style.colorScheme).toBe(colorScheme);
    // The moon box is the one shown for anything but the dark class.
    expect(screen.getByRole("button", { name: "Toggle theme" })).toBeInTheDocument();
  });

  it("with the system dark and nothing stored, resolves to dark", () => {
    withSystem(true);
    mount();
    expect(probe()).toEqual({ theme: "system", resolvedTheme: "dark", systemTheme: "dark", themes: ["light", "dark", "system"] });
    expect([...root.classList]).toEqual(["dark"]);
    expect(root.style.colorScheme).toBe("dark");
  });

  it.each([
    {
      name: "the storage object cannot be reached",
      break: () => vi.spyOn(window, "localStorage", "get").mockImplementation(() => {
        throw new DOMException("The operation is insecure.", "SecurityError");
      }),
    },
    {
      name: "reading and writing throw",
      break: () => {
        vi.spyOn(Storage.prototype, "getItem").mockImplementation(() => {
          throw new DOMException("denied", "SecurityError");
        });
        vi.spyOn(Storage.prototype, "setItem").mockImplementation(() => {
          throw new DOMException("full", "QuotaExceededError");
        });
      },
    },
  ])("unreadable storage ($name) starts with system, and a switch still works for this run", ({ break: breakStorage }) => {
    localStorage.setItem("theme", "dark");
    breakStorage();
    withSystem(true);
    mount();
    expect(probe().theme).toBe("system");
    expect([...root.classList]).toEqual(["dark"]);
    fireEvent.click(screen.getByRole("button", { name: "Toggle theme" }));
    expect(probe().theme).toBe("light");
    expect([...root.classList]).toEqual(["light"]);
  });

  it("applyStoredTheme puts the stored scheme on the root before anything mounts", () => {
    localStorage.setItem("theme", "dark");
    applyStoredTheme();
    expect([...root.classList]).toEqual(["dark"]);
    expect(root.style.colorScheme).toBe("dark");
    localStorage.setItem("theme", "bad value");
    applyStoredTheme();
    expect([...root.classList]).toEqual(["light"]);
  });
});

describe("ThemeProvider following", () => {
  it("follows the system query only while the setting is system", () => {
    const query = withSystem(false);
    mount();
    expect([...root.classList]).toEqual(["light"]);
    query.set(true);
    expect([...root.classList]).toEqual(["dark"]);
    query.set(false);
    expect([...root.classList]).toEqual(["light"]);
    query.set(true);
    fireEvent.click(screen.getByRole("button", { name: "Toggle theme" }));
    expect([...root.classList]).toEqual(["light"]);
    query.set(false);
    query.set(true);
    expect([...root.classList]).toEqual(["light"]);
    expect(probe().systemTheme).toBe("dark");
  });

  it.each([
    { name: "set to dark", key: "theme", newValue: "dark", theme: "dark", classes: ["dark"] },
    { name: "removed", key: "theme", newValue: null, theme: "system", classes: ["light"] },
    { name: "cleared", key: null, newValue: null, theme: "system", classes: ["light"] },
    { name: "set to an empty value", key: "theme", newValue: "", theme: "system", classes: ["light"] },
    { name: "set to an unknown word", key: "theme", newValue: "sepia", theme: "system", classes: ["light"] },
    { name: "set to a utility class name", key: "theme", newValue: "hidden", theme: "system", classes: ["light"] },
  ])("takes another document's change: $name", ({ key, newValue, theme, classes }) => {
    localStorage.setItem("theme", "light");
    mount();
    act(() => {
      window.dispatchEvent(new StorageEvent("storage", { key: "theme", newValue: "dark" }));
    });
    act(() => {
      window.dispatchEvent(new StorageEvent("storage", { key, newValue }));
    });
    expect(probe().theme).toBe(theme);
    expect([...root.classList]).toEqual(classes);
  });

  it("ignores other keys", () => {
    localStorage.setItem("theme", "dark");
    mount();
    act(() => {
      window.dispatchEvent(new StorageEvent("storage", { key: "something", newValue: "light" }));
    });
    expect(probe().theme).toBe("dark");
  });

  it("an unknown stored word follows the system, stays stored until a press, and the press stores light", () => {
    localStorage.setItem("theme", "hidden");
    const query = withSystem(true);
    mount();
    expect(probe().theme).toBe("system");
    expect([...root.classList]).toEqual(["dark"]);
    query.set(false);
    expect([...root.classList]).toEqual(["light"]);
    expect(stored()).toBe("hidden");
    fireEvent.click(screen.getByRole("button", { name: "Toggle theme" }));
    expect(stored()).toBe("light");
    expect([...root.classList]).toEqual(["light"]);
  });

  it("useTheme outside the provider says so", () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    expect(() => render(<Probe />)).toThrow("useTheme must be used within a <ThemeProvider />");
  });
});
