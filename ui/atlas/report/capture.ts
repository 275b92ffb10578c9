import html2canvas from "html2canvas";

export interface CaptureSettings {
  scale: number;
  useCORS: boolean;
  logging: boolean;
  /** Extra renderer settings, laid over the ones above. */
  overrides?: Record<string, unknown>;
}

// An <svg> is drawn as a stand-alone image of its own markup, which sees none
// of the page's style sheets or custom properties; so each drawing part gets
// its computed look written on it in the copy first.
const SVG_PROPERTIES = [
  "fill",
  "fill-opacity",
  "stroke",
  "stroke-width",
  "stroke-opacity",
  "stroke-dasharray",
  "stroke-linecap",
  "stroke-linejoin",
  "opacity",
  "visibility",
  "font-family",
  "font-size",
  "font-weight",
  "font-style",
  "text-anchor",
  "dominant-baseline",
  "color",
] as const;

export function inlineSvgStyles(root: Element): void {
  const view = root.ownerDocument.defaultView;
  if (!view) return;
  for (const svg of Array.from(root.querySelectorAll("svg"))) {
    const parts: Element[] = [svg, ...Array.from(svg.querySelectorAll("*"))];
    // Read everything first, then write, so the copy is laid out only once.
    const looks = parts.map((el) => {
      const computed = view.getComputedStyle(el);
      return SVG_PROPERTIES.map((p) => computed.getPropertyValue(p));
    });
    parts.forEach((el, i) => {
      const style = (el as SVGElement).style;
      if (!style) return;
      SVG_PROPERTIES.forEach((p, j) => {
        if (looks[i][j]) style.setProperty(p, looks[i][j]);
      });
    });
  }
}

/**
 * Draws `element` as laid out into a canvas `scale` times its CSS size. The
 * renderer copies the whole document synchronously when called, lays the copy
 * out in a hidden frame of the window's size, fills the image with white and
 * then draws the element with its computed colours.
 */
export function captureElement(element: HTMLElement, settings: CaptureSettings): Promise<HTMLCanvasElement> {
  const overrides = (settings.overrides ?? {}) as Parameters<typeof html2canvas>[1] & object;
  const callerOnClone = overrides.onclone;
  return html2canvas(element, {
    scale: settings.scale,
    useCORS: settings.useCORS,
    logging: settings.logging,
    backgroundColor: "#ffffff",
    ...overrides,
    onclone: async (doc: Document, clone: HTMLElement) => {
      inlineSvgStyles(clone);
      await callerOnClone?.(doc, clone);
    },
  });
}
