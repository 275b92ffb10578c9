import { describe, expect, it } from "vitest";
import { fireEvent, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { Button, buttonVariants } from "./button";

describe("Button", () => {
  it("keeps height, radius and colours when the caller sets 30 px padding and a 50 px width", () => {
    render(<Button className="px-[30px] w-[50px]">Go</Button>);
    const button = screen.getByRole("button", { name: "Go" });
    const classes = button.className.split(" ");
    expect(classes).toEqual(
      expect.arrayContaining(["h-10", "py-2", "rounded-md", "bg-primary", "text-primary-foreground", "px-[30px]", "w-[50px]"]),
    );
    expect(classes).not.toContain("px-4");
  });

  it.each([
    ["colour", "bg-destructive", "bg-primary", ["h-10", "text-primary-foreground"]],
    ["radius", "rounded-none", "rounded-md", ["bg-primary", "h-10"]],
    ["height", "h-8", "h-10", ["px-4", "rounded-md"]],
    ["type size", "text-lg", "text-sm", ["font-medium"]],
    ["hover colour", "hover:bg-red-500", "hover:bg-primary/90", ["bg-primary"]],
  ])("caller's %s class replaces the base one and only that", (_what, given, displaced, kept) => {
    render(<Button className={given}>Go</Button>);
    const classes = screen.getByRole("button").className.split(" ");
    expect(classes).toContain(given);
    expect(classes).not.toContain(displaced);
    expect(classes).toEqual(expect.arrayContaining(kept));
  });

  it.each([
    [undefined, ["bg-primary", "text-primary-foreground", "hover:bg-primary/90"]],
    ["default", ["bg-primary", "text-primary-foreground", "hover:bg-primary/90"]],
    ["destructive", ["bg-destructive", "text-destructive-foreground", "hover:bg-destructive/90"]],
    ["outline", ["border", "border-input", "bg-background", "hover:bg-accent", "hover:text-accent-foreground"]],
    ["secondary", ["bg-secondary", "text-secondary-foreground", "hover:bg-secondary/80"]],
    ["ghost", ["hover:bg-accent", "hover:text-accent-foreground"]],
    ["link", ["text-primary", "underline-offset-4", "hover:underline"]],
  ] as const)("variant %s", (variant, expected) => {
    render(<Button variant={variant}>Go</Button>);
    const button = screen.getByRole("button");
    expect(button).toHaveClass(...expected);
    if (variant === "ghost" || variant === "link") expect(button.className).not.toMatch(/(^| )bg-/);
  });

  it.each([
    [undefined, ["h-10", "px-4", "py-2"], ["w-10"]],
    ["sm", ["h-9", "px-3", "rounded-md"], ["h-10", "px-4"]],
    ["lg", ["h-11", "px-8", "rounded-md"], ["h-10", "px-4"]],
    ["icon", ["h-10", "w-10"], ["px-4", "py-2"]],
  ] as const)("size %s", (size, present, absent) => {
    render(<Button size={size}>Go</Button>);
    const classes = screen.getByRole("button").className.split(" ");
    expect(classes).toEqual(expect.arrayContaining([...present]));
    for (const cls of absent) expect(classes).not.toContain(cls);
  });

  it("has the shared base: centred inline flex, 14 px medium type, colour transition, keyboard focus ring, disabled look", () => {
    expect(buttonVariants().split(" ")).toEqual(
      expect.arrayContaining([
        "inline-flex",
        "items-center",
        "justify-center",
        "text-sm",
        "font-medium",
        "transition-colors",
        "ring-offset-background",
        "focus-visible:outline-none",
        "focus-visible:ring-2",
        "focus-visible:ring-ring",
        "focus-visible:ring-offset-2",
        "disabled:pointer-events-none",
        "disabled:opacity-50",
      ]),
    );
  });

  it("forwards the ref, attributes and handlers to its button element", async () => {
    const pressed: string[] = [];
    let node: HTMLButtonElement | null = null;
    render(
      <Button
        ref={(el) => {
          node = el;
        }}
        type="submit"
        aria-describedby="hint"
        data-kind="primary"
        onClick={() => pressed.push("click")}
        onKeyDown={(event) => pressed.push(event.key)}
      >
        Save
      </Button>,
    );
    const button = screen.getByRole("button", { name: "Save" });
    expect(node).toBe(button);
    expect(button.tagName).toBe("BUTTON");
    expect(button).toHaveAttribute("type", "submit");
    expect(button).toHaveAttribute("aria-describedby", "hint");
    expect(button).toHaveAttribute("data-kind", "primary");
    await userEvent.click(button);
    fireEvent.keyDown(button, { key: "x" });
    expect(pressed).toEqual(["click", "x"]);
  });

  it("ignores presses while disabled", async () => {
    let presses = 0;
    render(
      <Button disabled onClick={() => presses++}>
        Off
      </Button>,
    );
    const button = screen.getByRole("button", { name: "Off" });
    expect(button).toBeDisabled();
    await userEvent.click(button, { pointerEventsCheck: 0 });
    expect(presses).toBe(0);
  });

  it("with asChild styles and wires the given child instead of drawing a button", async () => {
    let presses = 0;
    let node: HTMLElement | null = null;
    render(
      <Button
        asChild
        variant="outline"
        className="w-[50px]"
        ref={(el) => {
          node = el;
        }}
        onClick={() => presses++}
      >
        <a href="#target" className="underline">
          Link
        </a>
      </Button>,
    );
    const link = screen.getByRole("link", { name: "Link" });
    expect(screen.queryByRole("button")).toBeNull();
    expect(node).toBe(link);
    expect(link).toHaveClass("border-input", "h-10", "w-[50px]", "underline");
    await userEvent.click(link);
    expect(presses).toBe(1);
  });
});
