import type { ComponentProps } from "react";
import * as MenubarPrimitive from "@radix-ui/react-menubar";
import { Check, ChevronRight, Circle } from "lucide-react";
import { cn } from "./cn";
import {
  menuIndicatorBox,
  menuIndicatorItem,
  menuInset,
  menuItem,
  menuLabel,
  menuPopup,
  menuSeparator,
  menuShortcut,
  menuSubTrigger,
} from "./menuParts";
import "./kit.css";

export const MenubarMenu = MenubarPrimitive.Menu;
export const MenubarGroup = MenubarPrimitive.Group;
export const MenubarPortal = MenubarPrimitive.Portal;
export const MenubarSub = MenubarPrimitive.Sub;
export const MenubarRadioGroup = MenubarPrimitive.RadioGroup;


export function Menubar({ className, loop = true, ...props }: ComponentProps<typeof MenubarPrimitive.Root>) {
  return (
    <MenubarPrimitive.Root
      loop={loop}
      className={cn("flex h-10 items-center gap-1 rounded-md border bg-background p-1", className)}
      {...props}
    />
  );
}

export function MenubarTrigger({ className, ...props }: ComponentProps<typeof MenubarPrimitive.Trigger>) {
  return (
    <MenubarPrimitive.Trigger
      className={cn(
        "flex cursor-default select-none items-center rounded-sm px-3 py-1.5 text-sm font-medium outline-none focus:bg-accent focus:text-accent-foreground data-[state=open]:bg-accent data-[state=open]:text-accent-foreground",
        className,
      )}
      {...props}
    />
  );
}

export function MenubarContent({
  className,
  align = "start",
  alignOffset = -4,
  sideOffset = 8,
  onFocusOutside,
  ...props
}: ComponentProps<typeof MenubarPrimitive.Content>) {
  return (
    <MenubarPrimitive.Portal>
      <MenubarPrimitive.Content
        align={align}
        alignOffset={alignOffset}
        sideOffset={sideOffset}
        onFocusOutside={(event) => {
          onFocusOutside?.(event);
          // A menu that is animating out still listens for focus leaving it; focus
          // moving into the bar's next menu must not close the whole bar.
          const target = event.target;
          if (target instanceof Element && target.closest("[data-radix-menubar-content]")) event.preventDefault();
        }}
        className={cn(menuPopup, "min-w-[12rem] shadow-md origin-[--radix-menubar-content-transform-origin]", className)}
        {...props}
      />
    </MenubarPrimitive.Portal>
  );
}

export function MenubarItem({
  className,
  inset,
  ...props
}: ComponentProps<typeof MenubarPrimitive.Item> & { inset?: boolean }) {
  return <MenubarPrimitive.Item className={cn(menuItem, inset && menuInset, className)} {...props} />;
}

export function MenubarSubTrigger({
  className,
  inset,
  children,
  ...props
}: ComponentProps<typeof MenubarPrimitive.SubTrigger> & { inset?: boolean }) {
  return (
    <MenubarPrimitive.SubTrigger
      className={cn(
        menuSubTrigger,
        inset && menuInset,
        className,
      )}
      {...props}
    >
      {children}
      <ChevronRight className="ml-auto h-4 w-4" aria-hidden />
    </MenubarPrimitive.SubTrigger>
  );
}

export function MenubarSubContent({ className, ...props }: ComponentProps<typeof MenubarPrimitive.SubContent>) {
  return (
    <MenubarPrimitive.Portal>
      <MenubarPrimitive.SubContent
        className={cn(menuPopup, "min-w-[8rem] origin-[--radix-menubar-content-transform-origin]", className)}
        {...props}
      />
    </MenubarPrimitive.Portal>
  );
}

export function MenubarCheckboxItem({
  className,
  children,
  ...props
}: ComponentProps<typeof MenubarPrimitive.CheckboxItem>) {
  return (
    <MenubarPrimitive.CheckboxItem className={cn(menuIndicatorItem, className)} {...props}>
      <span className={menuIndicatorBox}>
        <MenubarPrimitive.ItemIndicator>
          <Check className="h-4 w-4" aria-hidden />
        </MenubarPrimitive.ItemIndicator>
      </span>
      {children}
    </MenubarPrimitive.CheckboxItem>
  );
}

export function MenubarRadioItem({ className, children, ...props }: ComponentProps<typeof MenubarPrimitive.RadioItem>) {
  return (
    <MenubarPrimitive.RadioItem className={cn(menuIndicatorItem, className)} {...props}>
      <span className={menuIndicatorBox}>
        <MenubarPrimitive.ItemIndicator>
          <Circle className="h-2 w-2 fill-current" aria-hidden />
        </MenubarPrimitive.ItemIndicator>
      </span>
      {children}
    </MenubarPrimitive.RadioItem>
  );
}

export function MenubarLabel({
  className,
  inset,
  ...props
}: ComponentProps<typeof MenubarPrimitive.Label> & { inset?: boolean }) {
  return (
    <MenubarPrimitive.Label className={cn(menuLabel, inset && menuInset, className)} {...props} />
  );
}

export function MenubarSeparator({ className, ...props }: ComponentProps<typeof MenubarPrimitive.Separator>) {
  return <MenubarPrimitive.Separator className={cn(menuSeparator, "bg-muted", className)} {...props} />;
}

export function MenubarShortcut({ className, ...props }: ComponentProps<"span">) {
  return <span className={cn(menuShortcut, className)} {...props} />;
}
