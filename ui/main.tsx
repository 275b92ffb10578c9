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
          <button aria-label="Minimize" onClick={() => windowOp("minimize")}>_</button>
          <button aria-label="Maximize" onClick={() => windowOp("toggleMaximize")}>□</button>
          <button aria-label="Close" onClick={() => windowOp("close")}>×</button>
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
