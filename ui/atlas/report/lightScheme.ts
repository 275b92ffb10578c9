// Paper is white: a report is drawn with the light palette whatever the screen shows.

/** The root class under which the palette takes its dark values. */
const DARK_CLASS = "dark";

/** Puts `doc` (the renderer's copy, never the live page) in the light scheme. */
export function applyLightScheme(doc: Document): void {
  const root = doc.documentElement;
  root.classList.remove(DARK_CLASS);
  root.style.setProperty("color-scheme", "light");
}
