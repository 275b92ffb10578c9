import { Suspense, useEffect, useLayoutEffect } from "react";
import { useLocation } from "react-router";
import { ContextMenu, ContextMenuContent, ContextMenuItem, ContextMenuTrigger } from "../kit/context-menu";
import { AppMenubar } from "./AppMenubar";
import { AppRoutes } from "./AppRoutes";
import { backgroundChunks } from "./backgroundChunks";
import { preloadAfterFirstPaint } from "./lazyScreen";
import { ScreenErrorBoundary } from "./ScreenErrorBoundary";
import { ThemeProvider } from "./ThemeProvider";
import { TitleBar } from "./TitleBar";

// The frame that stays on screen: title bar, menu strip and the content area
// 100 px down. The root is its own block formatting context so the content
// area's top margin stays inside it (an empty screen does not scroll), while a
// screen's own top margin still collapses into those 100 px.
export function AppFrame() {
  const location = useLocation();
  // The entry page's drawing of the frame goes in the same paint that shows this one.
  useLayoutEffect(() => document.getElementById("frame-shell")?.remove(), []);
  useEffect(() => preloadAfterFirstPaint(backgroundChunks), []);
  return (
    <ContextMenu>
      <ContextMenuTrigger asChild>
        <div className="flow-root min-h-screen bg-background font-sans antialiased">
          <ThemeProvider attribute="class" defaultTheme="system" enableSystem>
            <TitleBar />
            <div className="fixed left-0 top-[60px] z-50 w-screen">
              <AppMenubar />
            </div>
            <main className="mt-[100px]">
              <ScreenErrorBoundary resetKey={location.key}>
                <Suspense fallback={<h1>Loading....</h1>}>
                  <AppRoutes />
                </Suspense>
              </ScreenErrorBoundary>
            </main>
          </ThemeProvider>
        </div>
      </ContextMenuTrigger>
      <ContextMenuContent>
        <ContextMenuItem>Back</ContextMenuItem>
        <ContextMenuItem>Reload</ContextMenuItem>
        <ContextMenuItem>Team</ContextMenuItem>
        <ContextMenuItem>Subscription</ContextMenuItem>
      </ContextMenuContent>
    </ContextMenu>
  );
}
