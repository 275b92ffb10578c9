import { useRef, useState, type KeyboardEvent, type ReactNode } from "react";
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
// leave the bar in its open mode with nothing shown. So the arrow keys, moving
// from one open menu to the next, pass over it (File and Tools wrap around),
// and the pointer reaching it closes the menus and focuses it instead.
const ABOUT = "about";
const FIRST_MENU = "file";
const LAST_MENU = "tools";

/** A menu item that navigates: the item itself is the link. */
function LinkItem({ to, children }: { to: string; children: ReactNode }) {
  return (
    <MenubarItem asChild>
      <NavLink to={to}>{children}</NavLink>
    </MenubarItem>
  );
}

export function AppMenubar() {
  const [open, setOpen] = useState("");
  const aboutTrigger = useRef<HTMLButtonElement>(null);
  const aboutLink = useRef<HTMLAnchorElement>(null);
  const focusAboutOnClose = useRef(false);
  const arrowStep = useRef<"next" | "prev" | null>(null);

  const onValueChange = (value: string) => {
    if (value !== ABOUT) {
      if (value !== "") focusAboutOnClose.current = false;
      setOpen(value);
      return;
    }
    if (arrowStep.current !== null) {
      setOpen(arrowStep.current === "next" ? FIRST_MENU : LAST_MENU);
      return;
    }
    if (open !== "") {
      // The closing menu would otherwise hand focus back to its own trigger.
      focusAboutOnClose.current = true;
      setOpen("");
    }
    aboutTrigger.current?.focus();
  };

  // Runs just before the primitive's own handler, which may switch menus.
  const onContentKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.key !== "ArrowRight" && event.key !== "ArrowLeft") return;
    arrowStep.current = event.key === "ArrowRight" ? "next" : "prev";
    queueMicrotask(() => {
      arrowStep.current = null;
    });
  };

  const onCloseAutoFocus = (event: Event) => {
    if (!focusAboutOnClose.current) return;
    focusAboutOnClose.current = false;
    event.preventDefault();
    aboutTrigger.current?.focus();
  };

  const contentHandlers = { onKeyDown: onContentKeyDown, onCloseAutoFocus };

  // The primitive keeps Enter and Space for opening a menu; About has none, so
  // they follow its link instead.
  const onAboutKeyDown = (event: KeyboardEvent<HTMLButtonElement>) => {
    if (event.key === "Enter" || event.key === " ") {
      event.preventDefault();
      aboutLink.current?.click();
    }
  };

  return (
    <Menubar
      value={open}
      onValueChange={onValueChange}
      className="h-10 gap-1 rounded-none border-x-0 border-y border-[rgb(209_213_219)] bg-background p-1 dark:border-[rgb(31_41_55)]"
    >
      <NavLink to="/new" aria-label="Home" className="flex shrink-0 items-center">
        <House size={24} className="mx-2" aria-hidden="true" />
      </NavLink>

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
          <MenubarTrigger ref={aboutTrigger} onKeyDown={onAboutKeyDown}>
            About
          </MenubarTrigger>
        </NavLink>
      </MenubarMenu>
    </Menubar>
  );
}
