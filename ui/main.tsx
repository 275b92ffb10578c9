import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { BrowserRouter } from "react-router";
import "./frame/styles.css";
import { AppFrame } from "./frame/AppFrame";
import { applyStoredTheme } from "./frame/ThemeProvider";

// Before the first render, so a dark start never shows the light palette.
applyStoredTheme();

createRoot(document.getElementById("root")!).render(
  <StrictMode>
    <BrowserRouter>
      <AppFrame />
    </BrowserRouter>
  </StrictMode>,
);
