import { describe, expect, it } from "vitest";
import { createRef, type ComponentType, type ReactElement, type RefObject } from "react";
import { fireEvent, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { Input } from "./input";
import { Card, CardContent, CardDescription, CardFooter, CardHeader, CardTitle } from "./card";
import {
  Table,
  TableBody,
  TableCaption,
  TableCell,
  TableFooter,
  TableHead,
  TableHeader,
  TableRow,
} from "./table";
import { cn, mergeClasses } from "./cn";

type AnyProps = Record<string, unknown> & { ref?: RefObject<HTMLElement | null> };

/** Renders the part where its element is valid and returns the wrapper for lookup. */
function place(tag: string, element: ReactElement): ReactElement {
  switch (tag) {
    case "THEAD":
    case "TBODY":
    case "TFOOT":
    case "CAPTION":
      return <table>{element}</table>;
    case "TR":
      return (
        <table>
          <tbody>{element}</tbody>
        </table>
      );
    case "TH":
    case "TD":
      return (
        <table>
          <tbody>
            <tr>{element}</tr>
          </tbody>
        </table>
      );
    default:
      return element;
  }
}

const parts: Array<[string, ComponentType<AnyProps>, string, string[], string, string]> = [
  // name, component, root tag, some base classes, caller class, base class it displaces
  ["Input", Input as ComponentType<AnyProps>, "INPUT", ["h-10", "w-full", "rounded-md", "border-input", "bg-background"], "h-8", "h-10"],
  ["Card", Card as ComponentType<AnyProps>, "DIV", ["rounded-xl", "border", "bg-card", "text-card-foreground", "shadow"], "shadow-none", "shadow"],
  ["CardHeader", CardHeader as ComponentType<AnyProps>, "DIV", ["flex", "flex-col", "gap-1.5", "p-6"], "p-2", "p-6"],
  ["CardTitle", CardTitle as ComponentType<AnyProps>, "H3", ["font-semibold", "leading-none", "tracking-tight"], "font-bold", "font-semibold"],
  ["CardDescription", CardDescription as ComponentType<AnyProps>, "P", ["text-sm", "text-muted-foreground"], "text-red-500", "text-muted-foreground"],
  ["CardContent", CardContent as ComponentType<AnyProps>, "DIV", ["p-6", "pt-0"], "pt-4", "pt-0"],
  ["CardFooter", CardFooter as ComponentType<AnyProps>, "DIV", ["flex", "items-center", "p-6", "pt-0"], "items-start", "items-center"],
  ["Table", Table as ComponentType<AnyProps>, "TABLE", ["w-full", "caption-bottom", "text-sm"], "text-xs", "text-sm"],
  ["TableHeader", TableHeader as ComponentType<AnyProps>, "THEAD", ["[&_tr]:border-b"], "[&_tr]:border-b-0", "[&_tr]:border-b"],
  ["TableBody", TableBody as ComponentType<AnyProps>, "TBODY", ["[&_tr:last-child]:border-0"], "[&_tr:last-child]:border-2", "[&_tr:last-child]:border-0"],
  ["TableFooter", TableFooter as ComponentType<AnyProps>, "TFOOT", ["border-t", "bg-muted/50", "font-medium", "[&>tr]:border-b-0"], "bg-transparent", "bg-muted/50"],
  ["TableRow", TableRow as ComponentType<AnyProps>, "TR", ["border-b", "transition-colors", "hover:bg-muted/50", "data-[state=selected]:bg-muted"], "border-b-2", "border-b"],
  ["TableHead", TableHead as ComponentType<AnyProps>, "TH", ["h-12", "px-4", "text-left", "align-middle", "font-medium", "text-muted-foreground", "[&:has([role=checkbox])]:pr-0"], "text-right", "text-left"],
  ["TableCell", TableCell as ComponentType<AnyProps>, "TD", ["p-4", "align-middle", "[&:has([role=checkbox])]:pr-0"], "p-2", "p-4"],
  ["TableCaption", TableCaption as ComponentType<AnyProps>, "CAPTION", ["mt-4", "text-sm", "text-muted-foreground"], "mt-0", "mt-4"],
];

describe.each(parts)("%s", (_name, Part, tag, base, given, displaced) => {
  it("renders its element with the base classes, forwarding ref, attributes and handlers", () => {
    const ref = createRef<HTMLElement>();
    const events: string[] = [];
    render(
      place(
        tag,
        <Part ref={ref} data-testid="part" id="p1" aria-label="part" title="t" onClick={() => events.push("click")} />,
      ),
    );
    const el = screen.getByTestId("part");
    expect(el.tagName).toBe(tag);
    expect(ref.current).toBe(el);
    expect(el).toHaveAttribute("id", "p1");
    expect(el).toHaveAttribute("aria-label", "part");
    expect(el).toHaveAttribute("title", "t");
    expect(el).toHaveClass(...base);
    fireEvent.click(el);
    expect(events).toEqual(["click"]);
  });

  it(`lets the caller's ${given} replace ${displaced} and keeps the rest`, () => {
    render(place(tag, <Part data-testid="part" className={given} />));
    const classes = screen.getByTestId("part").className.split(" ");
    expect(classes).toContain(given);
    expect(classes).not.toContain(displaced);
    expect(classes).toEqual(expect.arrayContaining(base.filter((c) => c !== displaced)));
  });
});

describe("Input", () => {
  it("passes the caller's type on and takes typed text", async () => {
    const seen: string[] = [];
    render(<Input type="number" aria-label="Latitude" onChange={(e) => seen.push(e.target.value)} />);
    const input = screen.getByLabelText("Latitude");
    expect(input).toHaveAttribute("type", "number");
    await userEvent.type(input, "13.75");
    expect(input).toHaveValue(13.75);
    expect(seen.at(-1)).toBe("13.75");
  });

  it("draws 16 px type below 768 px and 14 px from there, focus ring on focus, placeholder and disabled look", () => {
    render(<Input aria-label="x" />);
    expect(screen.getByLabelText("x")).toHaveClass(
      "text-base",
      "md:text-sm",
      "px-3",
      "py-2",
      "placeholder:text-muted-foreground",
      "focus-visible:ring-2",
      "focus-visible:ring-ring",
      "focus-visible:ring-offset-2",
      "ring-offset-background",
      "disabled:cursor-not-allowed",
      "disabled:opacity-50",
      "file:border-0",
      "file:bg-transparent",
      "file:text-sm",
      "file:font-medium",
      "file:text-foreground",
    );
  });

  it.each([
    ["text-lg", ["text-lg"], ["text-base", "md:text-sm"]],
    ["text-base", ["text-base"], ["md:text-sm"]],
    ["md:text-lg", ["text-base", "md:text-lg"], ["md:text-sm"]],
    ["h-8", ["text-base", "md:text-sm", "h-8"], ["h-10"]],
  ])("a caller's %s wins at every window width", (given, present, absent) => {
    render(<Input aria-label="x" className={given} />);
    const classes = screen.getByLabelText("x").className.split(" ");
    expect(classes).toEqual(expect.arrayContaining(present));
    for (const cls of absent) expect(classes).not.toContain(cls);
  });
});

describe("Table", () => {
  it("wraps the table in a relative, full-width block that scrolls", () => {
    render(
      <Table data-testid="t">
        <TableBody>
          <TableRow>
            <TableCell>1</TableCell>
          </TableRow>
        </TableBody>
      </Table>,
    );
    const wrapper = screen.getByTestId("t").parentElement!;
    expect(wrapper.tagName).toBe("DIV");
    expect(wrapper).toHaveClass("relative", "w-full", "overflow-auto");
    expect(wrapper.children).toHaveLength(1);
  });
});

describe("class merging helpers", () => {
  it.each([
    ["later padding wins per axis", ["px-4 py-2", "px-[30px]"], "py-2 px-[30px]"],
    ["falsy parts are dropped", ["h-10", false, undefined, null, "w-4"], "h-10 w-4"],
    ["conditional objects", ["a", { b: true, c: false }], "a b"],
    ["colour vs size of text are separate properties", ["text-sm text-muted-foreground", "text-red-500"], "text-sm text-red-500"],
  ] as const)("cn: %s", (_name, input, expected) => {
    expect(cn(...(input as unknown as string[]))).toBe(expected);
  });

  it.each([
    ["caller's plain class drops the base's breakpoint variant", "text-base md:text-sm", "text-lg", "text-lg"],
    ["caller's own breakpoint class replaces the same breakpoint", "w-3/4 sm:max-w-sm", "sm:max-w-lg", "w-3/4 sm:max-w-lg"],
    ["unrelated caller classes keep the base's variants", "w-3/4 sm:max-w-sm", "h-4", "w-3/4 sm:max-w-sm h-4"],
    ["no caller classes", "flex sm:flex-row", "", "flex sm:flex-row"],
  ])("mergeClasses: %s", (_name, base, caller, expected) => {
    expect(mergeClasses(base, caller)).toBe(expected);
  });
});
