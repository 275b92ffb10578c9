import { useRef, useState, type KeyboardEvent, type PointerEvent, type ReactNode } from "react";
import { NavLink } from "react-router";
import { House } from "lucide-react";
import {
  Menubar,
  MenubarContent,
  MenubarItem,
  MenubarMenu,
  MenubarSeparator,
  MenubarShortcut,
  MenubarSub,
  MenubarSubContent,
  MenubarSubTrigger,
  MenubarTrigger,
} from "../kit/menubar";

// "About" is a trigger without a menu. Letting the primitive mark it open would
// leave the bar in its open mode with nothing shown. So the pointer reaching or
// pressing it closes the menus and focuses it instead, and the arrow keys,
// moving from one open menu to the next, pass over it (File and Tools wrap).
const ABOUT = "about";
const MENUS = ["file", "database", "tools"];

/** The menu an arrow key opens when the primitive would step from `from` onto About. */
function stepOverAbout(from: string): string {
  if (from === MENUS[MENUS.length - 1]) return MENUS[0];
  if (from === MENUS[0]) return MENUS[MENUS.length - 1];
  return from;
}

/** A menu item that navigates: the item itself is the link. */
function LinkItem({ to, children }: { to: string; children: ReactNode }) {
  return (
    <MenubarItem asChild>
      <NavLink to={to}>{children}</NavLink>
    </MenubarItem>
  );
}

// The home link sits outside the primitive's roving-focus group: inside it,
// Tab into the bar jumped past the link and Shift+Tab cycled between the two.
export function AppMenubar() {
  const [open, setOpen] = useState("");
  const aboutTrigger = useRef<HTMLButtonElement>(null);
  const aboutLink = useRef<HTMLAnchorElement>(null);
  const focusAboutOnClose = useRef(false);

  // About's own pointer and key handlers keep the primitive from opening it,
  // so a change to About can only come from an arrow key in an open menu.
  const onValueChange = (value: string) => {
    if (value !== "") focusAboutOnClose.current = false;
    setOpen(value === ABOUT ? stepOverAbout(open) : value);
  };

  const onAboutPointerEnter = (event: PointerEvent<HTMLButtonElement>) => {
    event.preventDefault();
    if (open === "") return;
    // The closing menu would otherwise hand focus back to its own trigger.
    focusAboutOnClose.current = true;
    setOpen("");
    aboutTrigger.current?.focus();
  };

  // A press here closes an open menu as any outside press does; the link navigates.
  const onAboutPointerDown = (event: PointerEvent<HTMLButtonElement>) => event.preventDefault();

  const onCloseAutoFocus = (event: Event) => {
    if (!focusAboutOnClose.current) return;
    focusAboutOnClose.current = false;
    event.preventDefault();
    aboutTrigger.current?.focus();
  };

  const contentHandlers = { onCloseAutoFocus };

  // The primitive keeps Enter, Space and the down arrow for opening a menu;
  // About has none, so Enter and Space follow its link instead.
  const onAboutKeyDown = (event: KeyboardEvent<HTMLButtonElement>) => {
    if (event.key === "Enter" || event.key === " ") {
      event.preventDefault();
      aboutLink.current?.click();
    } else if (event.key === "ArrowDown") {
      event.preventDefault();
    }
  };

  return (
    <div className="flex h-10 items-center gap-1 border-y border-[rgb(209_213_219)] bg-background p-1 dark:border-[rgb(31_41_55)]">
      <NavLink to="/new" aria-label="Home" className="flex shrink-0 items-center">
        <House size={24} className="mx-2" aria-hidden="true" />
      </NavLink>

      <Menubar
        value={open}
        onValueChange={onValueChange}
        className="h-auto gap-1 rounded-none border-0 bg-transparent p-0"
      >
        <MenubarMenu value="file">
          <MenubarTrigger>File</MenubarTrigger>
          <MenubarContent {...contentHandlers}>
            <LinkItem to="/new">
              New Project <MenubarShortcut>⌘T</MenubarShortcut>
            </LinkItem>
            <MenubarItem>
              Open project <MenubarShortcut>⌘N</MenubarShortcut>
            </MenubarItem>
            <MenubarItem disabled>New Incognito Window</MenubarItem>
            <MenubarSeparator />
            <MenubarSub>
              <MenubarSubTrigger>Share</MenubarSubTrigger>
              <MenubarSubContent>
                <MenubarItem>Email link</MenubarItem>
                <MenubarItem>Messages</MenubarItem>
                <MenubarItem>Notes</MenubarItem>
              </MenubarSubContent>
            </MenubarSub>
            <MenubarSeparator />
            <MenubarItem>
              Print... <MenubarShortcut>⌘P</MenubarShortcut>
            </MenubarItem>
          </MenubarContent>
        </MenubarMenu>

        <MenubarMenu value="database">
          <MenubarTrigger>Database</MenubarTrigger>
          <MenubarContent {...contentHandlers}>
            <LinkItem to="/database/PV">
              PV module <MenubarShortcut>⌘T</MenubarShortcut>
            </LinkItem>
            <LinkItem to="/database/Inverter">
              Inverter <MenubarShortcut>⌘T</MenubarShortcut>
            </LinkItem>
            <MenubarItem>
              DC wire <MenubarShortcut>⌘N</MenubarShortcut>
            </MenubarItem>
            <MenubarSeparator />
            <LinkItem to="/database/map">
              GEO site <MenubarShortcut>⌘T</MenubarShortcut>
            </LinkItem>
          </MenubarContent>
        </MenubarMenu>

        <MenubarMenu value="tools">
          <MenubarTrigger>Tools</MenubarTrigger>
          <MenubarContent {...contentHandlers}>
            <MenubarItem>
              DC wire <MenubarShortcut>⌘N</MenubarShortcut>
            </MenubarItem>
            <LinkItem to="/tools/atlas">
              Atlas <MenubarShortcut>⌘T</MenubarShortcut>
            </LinkItem>
            <LinkItem to="/tools/loss">
              Report <MenubarShortcut>⌘T</MenubarShortcut>
            </LinkItem>
          </MenubarContent>
        </MenubarMenu>

        <MenubarMenu value={ABOUT}>
          <NavLink to="/info" ref={aboutLink} tabIndex={-1} className="flex">
            <MenubarTrigger
              ref={aboutTrigger}
              onPointerEnter={onAboutPointerEnter}
              onPointerDown={onAboutPointerDown}
              onKeyDown={onAboutKeyDown}
            >
              About
            </MenubarTrigger>
          </NavLink>
        </MenubarMenu>
      </Menubar>
    </div>
  );
}
