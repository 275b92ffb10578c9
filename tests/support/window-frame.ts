import type { Session } from "./webdriver";
import { waitFor } from "./xvfb";

export interface Point {
  x: number;
  y: number;
}

// Where the title bar's parts are, in window coordinates (CSS pixels, which
// are X pixels at scale 1), found by their labels and attributes.
export interface FrameLayout {
  minimize: Point;
  maximize: Point;
  close: Point;
  bareDragPoint: Point; // a point whose topmost element is the drag region itself
  otherBarePoint: Point; // another such point, beyond GTK's 5 px double-click distance from the first
  dragRegion: { top: number; bottom: number };
}

export async function readFrameLayout(session: Session): Promise<FrameLayout> {
  await session.waitFor('button[aria-label="Close"]');
  return waitFor("the title bar layout", () =>
    session.execute<FrameLayout | null>(`
      const centre = (el) => { const r = el.getBoundingClientRect(); return { x: r.left + r.width / 2, y: r.top + r.height / 2 }; };
      const button = (label) => document.querySelector('button[aria-label="' + label + '"]');
      const bar = document.querySelector('[data-drag-region]');
      if (!bar || !button('Minimize') || !button('Maximize') || !button('Close')) return null;
      const r = bar.getBoundingClientRect();
      const y = r.top + r.height / 2;
      let bare = null;
      for (let x = r.left + r.width / 2; x < r.right - 10 && !bare; x += 7) {
        const hit = document.elementFromPoint(x, y);
        if (hit && hit.hasAttribute('data-drag-region')) bare = { x, y };
      }
      for (let x = r.left + r.width / 2; x > r.left + 10 && !bare; x -= 7) {
        const hit = document.elementFromPoint(x, y);
        if (hit && hit.hasAttribute('data-drag-region')) bare = { x, y };
      }
      if (!bare) return null;
      let other = null;
      for (let x = bare.x + 12; x < r.right - 10 && !other; x += 7) {
        const hit = document.elementFromPoint(x, y);
        if (hit && hit.hasAttribute('data-drag-region')) other = { x, y };
      }
      if (!other) return null;
      return { minimize: centre(button('Minimize')), maximize: centre(button('Maximize')), close: centre(button('Close')),
               bareDragPoint: bare, otherBarePoint: other, dragRegion: { top: r.top, bottom: r.bottom } };
    `),
  );
}
