import type { ReactNode } from "react";
import { Route, Routes } from "react-router";
import { AboutPage } from "../about/AboutPage";
import { ReportToolPage } from "../about/ReportToolPage";
import { GridTiePlaceholder } from "../projects/GridTiePlaceholder";
import { ProjectWorkspace } from "../projects/ProjectWorkspace";
import { SiteMapPage } from "../projects/SiteMapPage";
import { lazyScreen } from "./lazyScreen";
import { NotFoundPage } from "./NotFoundPage";

// Screens with code only they use (the chart renderer, the catalogue's list
// and panel primitives) load apart from the start-up script.
const atlas = lazyScreen(() => import("../atlas/AtlasPage").then((m) => m.AtlasPage));
const pvModules = lazyScreen(() => import("../catalogue/PvModulePage").then((m) => m.PvModulePage));
const inverters = lazyScreen(() => import("../catalogue/InverterPage").then((m) => m.InverterPage));
const AtlasPage = atlas.Screen;
const PvModulePage = pvModules.Screen;
const InverterPage = inverters.Screen;

// Names the screen in the document without adding a box to the layout, so the
// route a path resolved to can be told even while a screen draws nothing.
function Screen({ name, children }: { name: string; children: ReactNode }) {
  return (
    <div data-screen={name} className="contents">
      {children}
    </div>
  );
}

// Matching ignores letter case and any number of trailing slashes (the
// router's own rules); "/database" and "/tools" match bare and show nothing.
export function AppRoutes() {
  return (
    <Routes>
      <Route path="/" element={<Screen name="project-workspace"><ProjectWorkspace /></Screen>} />
      <Route path="/new" element={<Screen name="project-workspace"><ProjectWorkspace /></Screen>}>
        <Route index element={<Screen name="grid-tie"><GridTiePlaceholder /></Screen>} />
        <Route path="new" element={<Screen name="grid-tie"><GridTiePlaceholder /></Screen>} />
        <Route path="open" element={<Screen name="grid-tie"><GridTiePlaceholder /></Screen>} />
      </Route>
      <Route path="/database">
        <Route path="PV" element={<Screen name="pv-module"><PvModulePage /></Screen>} />
        <Route path="Inverter" element={<Screen name="inverter"><InverterPage /></Screen>} />
        <Route path="map" element={<Screen name="site-map"><SiteMapPage /></Screen>} />
      </Route>
      <Route path="/info" element={<Screen name="about"><AboutPage /></Screen>} />
      <Route path="/tools">
        <Route path="PV" element={<Screen name="pv-module"><PvModulePage /></Screen>} />
        <Route path="atlas" element={<Screen name="atlas"><AtlasPage /></Screen>} />
        <Route path="loss" element={<Screen name="report-tool"><ReportToolPage /></Screen>} />
      </Route>
      <Route path="*" element={<Screen name="not-found"><NotFoundPage /></Screen>} />
    </Routes>
  );
}
