import { Outlet } from "react-router";

export function ProjectWorkspace() {
  return <Outlet />;
}
