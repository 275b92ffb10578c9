/**
 * A side link is active when the path equals its target or continues it with
 * "/" and further segments, letter case ignored ("/new/new/" included).
 */
export function isActiveLink(pathname: string, target: string): boolean {
  const path = pathname.toLowerCase();
  const to = target.toLowerCase();
  return path === to || path.startsWith(to + "/");
}
