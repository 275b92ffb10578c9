import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import "./frame/styles.css";
import { windowOperation } from "./frame/hostRequest";

const windowOp = windowOperation;

// Provisional page until the frame lands: a drag bar and the three window buttons.
function App() {
  return (
    <div>
      <div data-drag-region style={{ height: 60, display: "flex", justifyContent: "flex-end", alignItems: "center", cursor: "grab" }}>
        <span style={{ display: "flex", gap: 8, paddingRight: 8 }}>
          <button id="win-minimize" onClick={() => windowOp("minimize")}>_</button>
          <button id="win-maximize" onClick={() => windowOp("toggleMaximize")}>□</button>
          <button id="win-close" onClick={() => windowOp("close")}>×</button>
        </span>
      </div>
      <h1>Kovaplan</h1>
    </div>
  );
}

createRoot(document.getElementById("root")!).render(
  <StrictMode>
    <App />
  </StrictMode>,
);
