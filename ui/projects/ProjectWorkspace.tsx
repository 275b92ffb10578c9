import { Link, Outlet, useLocation } from "react-router";
import { cn } from "../kit/cn";
import { isActiveLink } from "./activeLink";

const sideLinks = [
  { text: "New Project", to: "/new/new" },
  { text: "Open Project", to: "/new/open" },
  { text: "Import Project", to: "/new/import" },
] as const;

export function ProjectWorkspace() {
  const { pathname } = useLocation();
  return (
    <div className="flex w-full">
      <nav
        aria-label="Project"
        className="fixed left-0 top-[100px] flex h-[calc(100vh-100px)] w-[300px] flex-col border-r border-border"
      >
        {sideLinks.map((link) => {
          const active = isActiveLink(pathname, link.to);
          return (
            <Link
              key={link.to}
              to={link.to}
              aria-current={active ? "page" : undefined}
              className={cn(
                "block w-full py-4 pl-6 font-semibold text-black dark:text-white",
                active && "bg-[rgb(75_85_99)] text-white dark:text-white",
              )}
            >
              {link.text}
            </Link>
          );
        })}
      </nav>
      <div className="ml-[300px] w-[calc(100%-300px)]">
        <Outlet />
      </div>
    </div>
  );
}
