import { createContext, useCallback, useContext, useEffect, useLayoutEffect, useMemo, useRef, useState, type ReactNode } from "react";

// The colour-scheme setting: "light", "dark" or "system", kept in local storage
// and applied as a class (or data attribute) on the root element.

const SYSTEM_QUERY = "(prefers-color-scheme: dark)";
const DEFAULT_SCHEMES = ["light", "dark"];
const DEFAULT_SETTINGS = [...DEFAULT_SCHEMES, "system"];

export interface ThemeContextValue {
  /** The current setting: one of the schemes, or "system". */
  theme: string;
  setTheme: (theme: string) => void;
  /** The setting, or the system scheme when the setting is "system". */
  resolvedTheme: string;
  systemTheme: "light" | "dark";
  themes: string[];
}

export interface ThemeProviderProps {
  children?: ReactNode;
  /** "class", or a data attribute such as "data-theme". */
  attribute?: "class" | `data-${string}`;
  defaultTheme?: string;
  enableSystem?: boolean;
  storageKey?: string;
  themes?: string[];
  enableColorScheme?: boolean;
}

interface ApplyOptions {
  attribute: "class" | `data-${string}`;
  schemes: string[];
  enableColorScheme: boolean;
}

const ThemeContext = createContext<ThemeContextValue | undefined>(undefined);

// Only a known setting is ever applied: any other stored word (a utility class
// name such as "hidden" would blank the interface) counts as the default.
export function knownTheme(value: string | null, settings: readonly string[], fallback: string): string {
  return value !== null && settings.includes(value) ? value : fallback;
}

export function systemScheme(): "light" | "dark" {
  try {
    return typeof window.matchMedia === "function" && window.matchMedia(SYSTEM_QUERY).matches ? "dark" : "light";
  } catch {
    return "light";
  }
}

/** Reads the stored setting; absent, unknown or unreadable gives the fallback. */
export function readStoredTheme(storageKey = "theme", fallback = "system", settings: readonly string[] = DEFAULT_SETTINGS): string {
  try {
    return knownTheme(window.localStorage.getItem(storageKey), settings, fallback);
  } catch {
    return fallback;
  }
}

function writeStoredTheme(storageKey: string, value: string): void {
  try {
    window.localStorage.setItem(storageKey, value);
  } catch {
    // Storage refused (private mode, quota, disabled): the switch lasts this run only.
  }
}

function applyScheme(scheme: string, { attribute, schemes, enableColorScheme }: ApplyOptions): void {
  const root = document.documentElement;
  if (attribute === "class") {
    root.classList.remove(...schemes);
    root.classList.add(scheme);
  } else {
    root.setAttribute(attribute, scheme);
  }
  if (enableColorScheme) {
    root.style.colorScheme = scheme === "light" || scheme === "dark" ? scheme : "";
  }
}

function resolve(theme: string, system: "light" | "dark", enableSystem: boolean): string {
  return theme === "system" && enableSystem ? system : theme;
}

/**
 * Applies the stored setting at once, before React has rendered anything, so a
 * dark start does not flash the light palette. Uses the provider's defaults.
 */
export function applyStoredTheme(storageKey = "theme", defaultTheme = "system"): void {
  const theme = readStoredTheme(storageKey, defaultTheme);
  applyScheme(resolve(theme, systemScheme(), true), {
    attribute: "class",
    schemes: DEFAULT_SCHEMES,
    enableColorScheme: true,
  });
}

export function ThemeProvider({
  children,
  attribute = "class",
  defaultTheme = "system",
  enableSystem = true,
  storageKey = "theme",
  themes = DEFAULT_SCHEMES,
  enableColorScheme = true,
}: ThemeProviderProps) {
  const settings = useMemo(() => (enableSystem ? [...themes, "system"] : themes), [enableSystem, themes]);
  const [theme, setThemeState] = useState(() => readStoredTheme(storageKey, defaultTheme, settings));
  const [system, setSystem] = useState(systemScheme);
  const resolvedTheme = resolve(theme, system, enableSystem);

  const options = useRef<ApplyOptions>({ attribute, schemes: themes, enableColorScheme });
  options.current = { attribute, schemes: themes, enableColorScheme };

  // Layout effect: the class is on the root before the browser paints the frame.
  useLayoutEffect(() => {
    applyScheme(resolvedTheme, options.current);
  }, [resolvedTheme, attribute, enableColorScheme]);

  useEffect(() => {
    if (typeof window.matchMedia !== "function") return;
    let query: MediaQueryList;
    try {
      query = window.matchMedia(SYSTEM_QUERY);
    } catch {
      return;
    }
    const onChange = () => setSystem(query.matches ? "dark" : "light");
    onChange();
    query.addEventListener("change", onChange);
    return () => query.removeEventListener("change", onChange);
  }, []);

  // Another document of this origin changed (or removed) the stored setting.
  useEffect(() => {
    const onStorage = (event: StorageEvent) => {
      if (event.key !== null && event.key !== storageKey) return;
      setThemeState(knownTheme(event.key === null ? null : event.newValue, settings, defaultTheme));
    };
    window.addEventListener("storage", onStorage);
    return () => window.removeEventListener("storage", onStorage);
  }, [storageKey, defaultTheme, settings]);

  const setTheme = useCallback(
    (next: string) => {
      const value = knownTheme(next, settings, defaultTheme);
      setThemeState(value);
      writeStoredTheme(storageKey, value);
    },
    [storageKey, defaultTheme, settings],
  );

  const value = useMemo<ThemeContextValue>(
    () => ({
      theme,
      setTheme,
      resolvedTheme,
      systemTheme: system,
      themes: settings,
    }),
    [theme, setTheme, resolvedTheme, system, settings],
  );

  return <ThemeContext.Provider value={value}>{children}</ThemeContext.Provider>;
}

export function useTheme(): ThemeContextValue {
  const context = useContext(ThemeContext);
  if (context === undefined) throw new Error("useTheme must be used within a <ThemeProvider />");
  return context;
}
