import { clsx, type ClassValue } from "clsx";
import { twMerge } from "tailwind-merge";

/** Joins class lists; where two classes set the same property, the later one wins. */
export function cn(...inputs: ClassValue[]): string {
  return twMerge(clsx(inputs));
}

const BREAKPOINT = /^(?:sm|md|lg|xl|2xl):(.+)$/;

/**
 * Merges a component's base classes with the caller's. Unlike plain `cn`, a
 * caller's unprefixed class also displaces the base's breakpoint variants of
 * the same property (a caller's `text-lg` on a field that grows to `md:text-sm`
 * stays 18 px at every width), so the caller wins per property everywhere.
 */
export function mergeClasses(base: string, ...caller: ClassValue[]): string {
  const extra = clsx(caller);
  if (!extra) return twMerge(base);
  const kept = base
    .split(/\s+/)
    .filter((token) => {
      const bare = BREAKPOINT.exec(token)?.[1];
      if (!bare) return true;
      return twMerge(bare, extra).split(" ").includes(bare);
    })
    .join(" ");
  return twMerge(kept, extra);
}
