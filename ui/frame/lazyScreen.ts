import { createElement, lazy, type ComponentType } from "react";

export interface LazyScreen {
  /** Draws the screen; suspends only while its code is still on the way. */
  Screen: ComponentType;
  /** Fetches the screen's code; a failed fetch is tried again on the next call. */
  prefetch: () => Promise<ComponentType>;
}

/**
 * A screen whose code (and what only it uses, such as the chart renderer)
 * comes in its own chunk. Once fetched it draws at once, without a pass
 * through the loading placeholder.
 */
export function lazyScreen(load: () => Promise<ComponentType>): LazyScreen {
  let loaded: ComponentType | undefined;
  let loading: Promise<ComponentType> | undefined;
  const prefetch = () =>
    (loading ??= load().then(
      (component) => (loaded = component),
      (error: unknown) => {
        loading = undefined;
        throw error;
      },
    ));
  const Pending = lazy(() => prefetch().then((component) => ({ default: component })));
  function Screen() {
    return createElement(loaded ?? Pending);
  }
  return { Screen, prefetch };
}

/**
 * Fetches the given code in the background once the first screen has painted,
 * as module preloads: the engine fetches and compiles it but does not run it,
 * so nothing of it is held in memory until a screen needs it.
 */
export function preloadAfterFirstPaint(addresses: readonly string[]): () => void {
  let timer: ReturnType<typeof setTimeout> | undefined;
  const links: HTMLLinkElement[] = [];
  // The frame after the next one has been painted; the timeout leaves it to the painter.
  const frame = requestAnimationFrame(() => {
    timer = setTimeout(() => {
      for (const address of addresses) {
        const link = document.createElement("link");
        link.rel = "modulepreload";
        link.href = address;
        document.head.append(link);
        links.push(link);
      }
    }, 0);
  });
  return () => {
    cancelAnimationFrame(frame);
    clearTimeout(timer);
    for (const link of links) link.remove();
  };
}
