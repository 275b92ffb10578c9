import { describe, expect, it } from "vitest";
import { isActiveLink } from "./activeLink";

describe("isActiveLink", () => {
  it.each([
    ["/new/new", "/new/new", true],
    ["/NEW/New", "/new/new", true],
    ["/new/new/", "/new/new", true],
    ["/new/new/extra", "/new/new", true],
    ["/new/newer", "/new/new", false],
    ["/new", "/new/new", false],
    ["/", "/new/new", false],
    ["/new/open", "/new/new", false],
    ["/new/open", "/new/open", true],
    ["/new/import", "/new/import", true],
  ])("%s against %s is %s", (path, target, expected) => {
    expect(isActiveLink(path, target)).toBe(expected);
  });
});
