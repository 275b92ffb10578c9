// Looks the menu bar and context menu families share; each family only adds
// its own popup placement and separator colour.

export const menuPopup = "kit-popup z-50 overflow-hidden rounded-md border bg-popover p-1 text-popover-foreground";

export const menuItem =
  "relative flex cursor-default select-none items-center rounded-sm px-2 py-1.5 text-sm outline-none data-[highlighted]:bg-accent data-[highlighted]:text-accent-foreground data-[disabled]:pointer-events-none data-[disabled]:opacity-50";

export const menuInset = "pl-8";

export const menuSubTrigger = `${menuItem} data-[state=open]:bg-accent data-[state=open]:text-accent-foreground`;

export const menuIndicatorItem = `${menuItem} pl-8 pr-2`;

export const menuIndicatorBox = "absolute left-2 flex h-3.5 w-3.5 items-center justify-center";

export const menuLabel = "px-2 py-1.5 text-sm font-semibold";

export const menuSeparator = "-mx-1 my-1 h-px";

export const menuShortcut = "ml-auto text-xs tracking-widest text-muted-foreground";
