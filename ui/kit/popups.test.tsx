import { beforeAll, describe, expect, it } from "vitest";
import { createRef, useState } from "react";
import { act, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import {
  Select,
  SelectContent,
  SelectGroup,
  SelectItem,
  SelectLabel,
  SelectSeparator,
  SelectTrigger,
  SelectValue,
} from "./select";
import {
  Sheet,
  SheetClose,
  SheetContent,
  SheetDescription,
  SheetFooter,
  SheetHeader,
  SheetTitle,
  SheetTrigger,
} from "./sheet";
import {
  Menubar,
  MenubarCheckboxItem,
  MenubarContent,
  MenubarItem,
  MenubarLabel,
  MenubarMenu,
  MenubarRadioGroup,
  MenubarRadioItem,
  MenubarSeparator,
  MenubarShortcut,
  MenubarSub,
  MenubarSubContent,
  MenubarSubTrigger,
  MenubarTrigger,
} from "./menubar";
import {
  ContextMenu,
  ContextMenuCheckboxItem,
  ContextMenuContent,
  ContextMenuItem,
  ContextMenuLabel,
  ContextMenuSeparator,
  ContextMenuTrigger,
} from "./context-menu";

// Pointer capture and scrolling into view are layout features jsdom leaves out.
beforeAll(() => {
  const proto = Element.prototype as unknown as Record<string, unknown>;
  proto.hasPointerCapture ??= () => false;
  proto.setPointerCapture ??= () => {};
  proto.releasePointerCapture ??= () => {};
  proto.scrollIntoView ??= () => {};
});

/** The popup must live in a portal: outside the rendered tree, directly under the document body. */
function expectPortalled(popup: HTMLElement, container: HTMLElement) {
  expect(container.contains(popup)).toBe(false);
  let top: HTMLElement = popup;
  while (top.parentElement && top.parentElement !== document.body) top = top.parentElement;
  expect(top.parentElement).toBe(document.body);
}

describe("Select", () => {
  function Fruit({ onValueChange }: { onValueChange?: (v: string) => void }) {
    return (
      <Select onValueChange={onValueChange}>
        <SelectTrigger aria-label="Fruit" data-testid="trigger" className="w-[200px]">
          <SelectValue placeholder="Pick one" />
        </SelectTrigger>
        <SelectContent data-testid="content">
          <SelectGroup>
            <SelectLabel>Fruits</SelectLabel>
            <SelectItem value="apple">Apple</SelectItem>
            <SelectItem value="pear" disabled>
              Pear
            </SelectItem>
            <SelectSeparator data-testid="sep" />
            <SelectItem value="plum">Plum</SelectItem>
          </SelectGroup>
        </SelectContent>
      </Select>
    );
  }

  it("draws a trigger with the placeholder, the chevron and the caller's classes over the base", () => {
    render(<Fruit />);
    const trigger = screen.getByRole("combobox", { name: "Fruit" });
    expect(trigger.tagName).toBe("BUTTON");
    expect(trigger).toHaveTextContent("Pick one");
    expect(trigger).toHaveAttribute("data-placeholder");
    expect(trigger).toHaveClass(
      "flex",
      "h-10",
      "justify-between",
      "border-input",
      "data-[placeholder]:text-muted-foreground",
      "focus:ring-2",
      "focus:ring-offset-2",
      "disabled:cursor-not-allowed",
      "disabled:opacity-50",
      "[&>span]:line-clamp-1",
      "w-[200px]",
    );
    expect(trigger).not.toHaveClass("w-full");
    const chevron = trigger.querySelector("svg")!;
    expect(chevron).toHaveClass("h-4", "w-4", "opacity-50");
    expect(trigger.lastElementChild).toBe(chevron);
  });

  it("opens a popper list in a portal, below and at the trigger's start, and takes a choice", async () => {
    const chosen: string[] = [];
    const { container } = render(<Fruit onValueChange={(v) => chosen.push(v)} />);
    await userEvent.click(screen.getByRole("combobox"));
    const content = await screen.findByTestId("content");
    expectPortalled(content, container);
    expect(content).toHaveAttribute("data-side", "bottom");
    expect(content).toHaveAttribute("data-align", "start");
    expect(content).toHaveClass(
      "kit-popup",
      "z-50",
      "max-h-[min(24rem,var(--radix-select-content-available-height))]",
      "rounded-md",
      "border",
      "bg-popover",
      "shadow-md",
      "min-w-[max(8rem,var(--radix-select-trigger-width))]",
    );
    expect(screen.getByText("Fruits")).toHaveClass("py-1.5", "pl-8", "pr-2", "text-sm", "font-semibold");
    expect(screen.getByTestId("sep")).toHaveClass("-mx-1", "my-1", "h-px", "bg-muted");

    const pear = screen.getByRole("option", { name: "Pear" });
    expect(pear).toHaveAttribute("data-disabled");
    expect(pear).toHaveClass("data-[disabled]:pointer-events-none", "data-[disabled]:opacity-50");

    await userEvent.click(screen.getByRole("option", { name: "Plum" }));
    expect(chosen).toEqual(["plum"]);
    expect(screen.queryByRole("listbox")).toBeNull();
    expect(screen.getByRole("combobox")).toHaveTextContent("Plum");
    expect(screen.getByRole("combobox")).not.toHaveAttribute("data-placeholder");

    // Reopened, only the chosen item carries the check mark.
    await userEvent.click(screen.getByRole("combobox"));
    const marks = screen.getAllByRole("option").map((o) => o.querySelector("svg") !== null);
    expect(marks).toEqual([false, false, true]);
  });

  it("moves the highlight by keyboard and skips the disabled item", async () => {
    render(<Fruit />);
    screen.getByRole("combobox").focus();
    await userEvent.keyboard("{Enter}");
    await screen.findByRole("listbox");
    const highlighted = () => screen.getAllByRole("option").find((o) => o.hasAttribute("data-highlighted"))?.textContent;
    expect(highlighted()).toBe("Apple");
    await userEvent.keyboard("{ArrowDown}");
    expect(highlighted()).toBe("Plum");
    await userEvent.keyboard("{Enter}");
    expect(screen.getByRole("combobox")).toHaveTextContent("Plum");
  });

  it("keeps the given placement settings for the item-aligned mode off the popper classes", async () => {
    render(
      <Select defaultValue="a">
        <SelectTrigger aria-label="Mode" />
        <SelectContent position="item-aligned" data-testid="content">
          <SelectItem value="a">A</SelectItem>
        </SelectContent>
      </Select>,
    );
    await userEvent.click(screen.getByRole("combobox"));
    const content = await screen.findByTestId("content");
    expect(content).toHaveClass("min-w-[8rem]", "max-h-96");
    expect(content.className).not.toContain("radix-select-trigger-width");
  });
});

describe("Sheet", () => {
  function Panel({ side }: { side?: "top" | "bottom" | "left" | "right" }) {
    return (
      <Sheet>
        <SheetTrigger>Open panel</SheetTrigger>
        <SheetContent side={side} data-testid="panel">
          <SheetHeader data-testid="header">
            <SheetTitle>Settings</SheetTitle>
            <SheetDescription>Change the project settings.</SheetDescription>
          </SheetHeader>
          <input aria-label="Name" />
          <SheetFooter>
            <SheetClose>Done</SheetClose>
          </SheetFooter>
        </SheetContent>
      </Sheet>
    );
  }

  it("is closed at first; its trigger is a button of its own around the child", () => {
    render(<Panel />);
    expect(screen.queryByRole("dialog")).toBeNull();
    const trigger = screen.getByRole("button", { name: "Open panel" });
    expect(trigger.tagName).toBe("BUTTON");
    expect(trigger).toHaveAttribute("aria-expanded", "false");
  });

  it("opens a named, described dialog in a portal after its overlay, with focus inside", async () => {
    const { container } = render(<Panel />);
    await userEvent.click(screen.getByRole("button", { name: "Open panel" }));
    const dialog = screen.getByRole("dialog", { name: "Settings" });
    expect(dialog).toHaveAccessibleDescription("Change the project settings.");
    expect(dialog).toBe(screen.getByTestId("panel"));
    expectPortalled(dialog, container);
    expect(dialog.contains(document.activeElement)).toBe(true);

    const overlay = dialog.previousElementSibling as HTMLElement;
    expect(overlay).toHaveClass("kit-overlay", "fixed", "inset-0", "z-[1000]", "bg-black/80");
    expect(overlay).toHaveAttribute("data-state", "open");

    expect(dialog).toHaveClass("kit-sheet", "fixed", "z-[1000]", "bg-background", "p-6", "shadow-lg");
    expect(screen.getByText("Settings")).toHaveClass("text-lg", "font-semibold", "text-foreground");
    expect(screen.getByText("Change the project settings.")).toHaveClass("text-sm", "text-muted-foreground");
    expect(screen.getByTestId("header")).toHaveClass("flex", "flex-col", "gap-2", "text-center", "sm:text-left");
  });

  it("has a close button in the top-right corner with the text \"Close\"", async () => {
    render(<Panel />);
    await userEvent.click(screen.getByRole("button", { name: "Open panel" }));
    const close = screen.getByRole("button", { name: "Close" });
    expect(close).toHaveClass(
      "absolute",
      "right-4",
      "top-4",
      "rounded-sm",
      "opacity-70",
      "hover:opacity-100",
      "transition-opacity",
      "focus:ring-2",
      "focus:ring-offset-2",
    );
    expect(within(close).getByText("Close")).toHaveClass("sr-only");
    expect(close.querySelector("svg")).toHaveClass("h-4", "w-4");
  });

  it.each([
    ["right", ["inset-y-0", "right-0", "h-full", "w-3/4", "border-l", "sm:max-w-sm"]],
    ["left", ["inset-y-0", "left-0", "h-full", "w-3/4", "border-r", "sm:max-w-sm"]],
    ["top", ["inset-x-0", "top-0", "border-b"]],
    ["bottom", ["inset-x-0", "bottom-0", "border-t"]],
    [undefined, ["right-0", "border-l", "w-3/4"]],
  ] as const)("side %s places the panel at its edge", async (side, classes) => {
    render(<Panel side={side} />);
    await userEvent.click(screen.getByRole("button", { name: "Open panel" }));
    const panel = screen.getByTestId("panel");
    expect(panel).toHaveClass(...classes);
    expect(panel).toHaveAttribute("data-side", side ?? "right");
  });

  it.each([
    ["Escape", async () => userEvent.keyboard("{Escape}")],
    ["the close button", async () => userEvent.click(screen.getByRole("button", { name: "Close" }))],
    ["a SheetClose inside", async () => userEvent.click(screen.getByRole("button", { name: "Done" }))],
    [
      "a press outside the panel",
      async () => {
        const overlay = screen.getByTestId("panel").previousElementSibling as HTMLElement;
        fireEvent.pointerDown(overlay, { button: 0 });
        fireEvent.pointerUp(overlay, { button: 0 });
        fireEvent.click(overlay);
      },
    ],
  ])("closes with %s and gives focus back to the trigger", async (_how, close) => {
    render(<Panel />);
    const trigger = screen.getByRole("button", { name: "Open panel" });
    await userEvent.click(trigger);
    expect(screen.getByRole("dialog")).toBeInTheDocument();
    await close();
    expect(screen.queryByRole("dialog")).toBeNull();
    await waitFor(() => expect(document.activeElement).toBe(trigger));
  });

  it("keeps focus inside the panel while tabbing", async () => {
    render(<Panel />);
    await userEvent.click(screen.getByRole("button", { name: "Open panel" }));
    const dialog = screen.getByRole("dialog");
    for (let i = 0; i < 5; i++) {
      await userEvent.tab();
      expect(dialog.contains(document.activeElement)).toBe(true);
    }
  });

  it("forwards the ref and attributes and lets the caller's width win at every window size", async () => {
    const ref = createRef<HTMLDivElement>();
    function Wide() {
      const [open, setOpen] = useState(true);
      return (
        <Sheet open={open} onOpenChange={setOpen}>
          <SheetContent ref={ref} className="w-full max-w-none" aria-describedby={undefined} data-kind="wide">
            <SheetTitle>Wide</SheetTitle>
          </SheetContent>
        </Sheet>
      );
    }
    render(<Wide />);
    const dialog = screen.getByRole("dialog", { name: "Wide" });
    expect(ref.current).toBe(dialog);
    expect(dialog).toHaveAttribute("data-kind", "wide");
    expect(dialog).toHaveClass("w-full", "max-w-none", "border-l");
    expect(dialog).not.toHaveClass("w-3/4");
    expect(dialog).not.toHaveClass("sm:max-w-sm");
  });
});

describe("Menubar", () => {
  function Bar({ onPick }: { onPick?: (item: string) => void }) {
    return (
      <Menubar data-testid="bar" className="rounded-none border-x-0">
        <MenubarMenu>
          <MenubarTrigger>File</MenubarTrigger>
          <MenubarContent data-testid="file-menu">
            <MenubarItem onSelect={() => onPick?.("new")}>
              New Project <MenubarShortcut>⌘T</MenubarShortcut>
            </MenubarItem>
            <MenubarItem disabled onSelect={() => onPick?.("incognito")}>
              New Incognito Window
            </MenubarItem>
            <MenubarSeparator data-testid="sep" />
            <MenubarSub>
              <MenubarSubTrigger>Share</MenubarSubTrigger>
              <MenubarSubContent data-testid="share-menu">
                <MenubarItem onSelect={() => onPick?.("email")}>Email link</MenubarItem>
              </MenubarSubContent>
            </MenubarSub>
            <MenubarItem inset>Inset</MenubarItem>
          </MenubarContent>
        </MenubarMenu>
        <MenubarMenu>
          <MenubarTrigger>Database</MenubarTrigger>
          <MenubarContent>
            <MenubarLabel>Tables</MenubarLabel>
            <MenubarCheckboxItem checked>Show grid</MenubarCheckboxItem>
            <MenubarRadioGroup value="a">
              <MenubarRadioItem value="a">Alpha</MenubarRadioItem>
            </MenubarRadioGroup>
          </MenubarContent>
        </MenubarMenu>
        <MenubarMenu>
          <MenubarTrigger>Tools</MenubarTrigger>
          <MenubarContent>
            <MenubarItem>Atlas</MenubarItem>
          </MenubarContent>
        </MenubarMenu>
      </Menubar>
    );
  }

  it("draws a 40 px bar whose corners and borders the caller can override", () => {
    render(<Bar />);
    const bar = screen.getByRole("menubar");
    expect(bar).toBe(screen.getByTestId("bar"));
    expect(bar).toHaveClass("flex", "h-10", "items-center", "gap-1", "border", "bg-background", "p-1", "rounded-none", "border-x-0");
    expect(bar).not.toHaveClass("rounded-md");
    expect(screen.getByRole("menuitem", { name: "File" })).toHaveClass(
      "px-3",
      "py-1.5",
      "text-sm",
      "font-medium",
      "rounded-sm",
      "focus:bg-accent",
      "data-[state=open]:bg-accent",
    );
  });

  it("moves between triggers with the arrow keys and wraps at both ends", async () => {
    render(<Bar />);
    const [file, database, tools] = ["File", "Database", "Tools"].map((name) => screen.getByRole("menuitem", { name }));
    act(() => file.focus());
    const steps: Array<[string, HTMLElement]> = [
      ["{ArrowLeft}", tools],
      ["{ArrowRight}", file],
      ["{ArrowRight}", database],
      ["{ArrowRight}", tools],
      ["{ArrowRight}", file],
    ];
    for (const [key, expected] of steps) {
      await userEvent.keyboard(key);
      expect(document.activeElement).toBe(expected);
    }
  });

  it("opens a menu in a portal below its trigger, start-aligned, with the kit's look", async () => {
    const { container } = render(<Bar />);
    await userEvent.click(screen.getByRole("menuitem", { name: "File" }));
    const menu = screen.getByTestId("file-menu");
    expectPortalled(menu, container);
    expect(menu).toHaveAttribute("data-side", "bottom");
    expect(menu).toHaveAttribute("data-align", "start");
    expect(menu).toHaveClass("kit-popup", "z-50", "min-w-[12rem]", "rounded-md", "border", "bg-popover", "p-1", "shadow-md");
    expect(screen.getByRole("menuitem", { name: "File" })).toHaveAttribute("data-state", "open");
    expect(screen.getByText("⌘T").tagName).toBe("SPAN");
    expect(screen.getByText("⌘T")).toHaveClass("ml-auto", "text-xs", "tracking-widest", "text-muted-foreground");
    expect(screen.getByTestId("sep")).toHaveClass("-mx-1", "my-1", "h-px", "bg-muted");
    expect(screen.getByRole("menuitem", { name: "Inset" })).toHaveClass("pl-8");
  });

  it("moving the pointer onto another trigger while a menu is open switches menus", async () => {
    render(<Bar />);
    await userEvent.click(screen.getByRole("menuitem", { name: "File" }));
    await userEvent.hover(screen.getByRole("menuitem", { name: "Tools" }));
    expect(screen.getByRole("menuitem", { name: "Atlas" })).toBeInTheDocument();
    expect(screen.queryByTestId("file-menu")).toBeNull();
  });

  it("chooses an item and closes, but the disabled item can be neither highlighted nor chosen", async () => {
    const picked: string[] = [];
    render(<Bar onPick={(p) => picked.push(p)} />);
    await userEvent.click(screen.getByRole("menuitem", { name: "File" }));
    const incognito = screen.getByRole("menuitem", { name: "New Incognito Window" });
    expect(incognito).toHaveAttribute("data-disabled");
    expect(incognito).toHaveClass("data-[disabled]:pointer-events-none", "data-[disabled]:opacity-50");
    fireEvent.click(incognito);
    expect(picked).toEqual([]);

    // Keyboard movement skips it: New Project → (skip) → Share.
    await userEvent.keyboard("{ArrowDown}");
    expect(document.activeElement).toHaveTextContent("New Project");
    await userEvent.keyboard("{ArrowDown}");
    expect(document.activeElement).toHaveTextContent("Share");

    await userEvent.click(screen.getByRole("menuitem", { name: /New Project/ }));
    expect(picked).toEqual(["new"]);
    expect(screen.queryByRole("menu")).toBeNull();
  });

  it("opens the submenu with the right arrow key, in its own portal, without a shadow", async () => {
    const picked: string[] = [];
    const { container } = render(<Bar onPick={(p) => picked.push(p)} />);
    await userEvent.click(screen.getByRole("menuitem", { name: "File" }));
    const share = screen.getByRole("menuitem", { name: "Share" });
    expect(share.lastElementChild).toHaveClass("ml-auto", "h-4", "w-4");
    act(() => share.focus());
    await userEvent.keyboard("{ArrowRight}");
    const sub = await screen.findByTestId("share-menu");
    expectPortalled(sub, container);
    expect(sub).toHaveAttribute("data-side", "right");
    expect(sub).toHaveClass("min-w-[8rem]", "bg-popover", "border", "rounded-md");
    expect(sub.className).not.toMatch(/\bshadow/);
    expect(share).toHaveAttribute("data-state", "open");
    expect(share).toHaveClass("data-[state=open]:bg-accent");
    await userEvent.keyboard("{Enter}");
    expect(picked).toEqual(["email"]);
    expect(screen.queryByRole("menu")).toBeNull();
  });

  it("styles labels, checkbox and radio items with their indicators", async () => {
    render(<Bar />);
    await userEvent.click(screen.getByRole("menuitem", { name: "Database" }));
    expect(screen.getByText("Tables")).toHaveClass("px-2", "py-1.5", "text-sm", "font-semibold");
    const check = screen.getByRole("menuitemcheckbox", { name: "Show grid" });
    const radio = screen.getByRole("menuitemradio", { name: "Alpha" });
    for (const item of [check, radio]) {
      expect(item).toHaveClass("pl-8");
      const box = item.firstElementChild as HTMLElement;
      expect(box).toHaveClass("absolute", "left-2", "h-3.5", "w-3.5");
      expect(box.querySelector("svg")).not.toBeNull();
    }
  });

  it("lets the caller change the popup offsets", async () => {
    const ref = createRef<HTMLDivElement>();
    render(
      <Menubar>
        <MenubarMenu>
          <MenubarTrigger>File</MenubarTrigger>
          <MenubarContent ref={ref} align="end" data-testid="m">
            <MenubarItem>x</MenubarItem>
          </MenubarContent>
        </MenubarMenu>
      </Menubar>,
    );
    await userEvent.click(screen.getByRole("menuitem", { name: "File" }));
    expect(ref.current).toBe(screen.getByTestId("m"));
    expect(ref.current).toHaveAttribute("data-align", "end");
  });
});

describe("ContextMenu", () => {
  function Area({ onPick }: { onPick?: (item: string) => void }) {
    return (
      <ContextMenu>
        <ContextMenuTrigger data-testid="area">Right-click here</ContextMenuTrigger>
        <ContextMenuContent data-testid="menu">
          <ContextMenuLabel>Page</ContextMenuLabel>
          <ContextMenuItem onSelect={() => onPick?.("back")}>Back</ContextMenuItem>
          <ContextMenuItem disabled>Forward</ContextMenuItem>
          <ContextMenuSeparator data-testid="sep" />
          <ContextMenuCheckboxItem checked>Bookmarks</ContextMenuCheckboxItem>
        </ContextMenuContent>
      </ContextMenu>
    );
  }

  it("opens at the pointer on a right-click, suppressing the web view's own menu", async () => {
    const { container } = render(<Area />);
    const notCancelled = fireEvent.contextMenu(screen.getByTestId("area"), { clientX: 120, clientY: 80 });
    expect(notCancelled).toBe(false);
    const menu = await screen.findByTestId("menu");
    expectPortalled(menu, container);
    expect(menu).toHaveClass("kit-popup", "z-[1000]", "min-w-[8rem]", "rounded-md", "border", "bg-popover", "p-1", "shadow-md");
    expect(screen.getByTestId("sep")).toHaveClass("-mx-1", "my-1", "h-px", "bg-border");
    expect(screen.getByTestId("sep")).not.toHaveClass("bg-muted");
    expect(screen.getByText("Page")).toHaveClass("font-semibold", "px-2", "py-1.5");
    expect(screen.getByRole("menuitemcheckbox", { name: "Bookmarks" })).toHaveClass("pl-8");
  });

  it("closes on Escape and after choosing an item", async () => {
    const picked: string[] = [];
    render(<Area onPick={(p) => picked.push(p)} />);
    fireEvent.contextMenu(screen.getByTestId("area"), { clientX: 10, clientY: 10 });
    await screen.findByTestId("menu");
    await userEvent.keyboard("{Escape}");
    expect(screen.queryByTestId("menu")).toBeNull();

    fireEvent.contextMenu(screen.getByTestId("area"), { clientX: 10, clientY: 10 });
    await userEvent.click(await screen.findByRole("menuitem", { name: "Back" }));
    expect(picked).toEqual(["back"]);
    expect(screen.queryByTestId("menu")).toBeNull();
  });

  it("does not choose a disabled item", async () => {
    render(<Area />);
    fireEvent.contextMenu(screen.getByTestId("area"), { clientX: 10, clientY: 10 });
    const forward = await screen.findByRole("menuitem", { name: "Forward" });
    fireEvent.click(forward);
    expect(screen.getByTestId("menu")).toBeInTheDocument();
    expect(forward).toHaveAttribute("data-disabled");
  });
});
