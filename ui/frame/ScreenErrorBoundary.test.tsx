import { fireEvent, render, screen } from "@testing-library/react";
import { useState } from "react";
import { Link, MemoryRouter, Route, Routes, useLocation } from "react-router";
import { afterEach, describe, expect, it, vi } from "vitest";
import { ScreenErrorBoundary } from "./ScreenErrorBoundary";

function Broken(): never {
  throw new Error("drawing failed");
}

function Counter() {
  const [count, setCount] = useState(0);
  return (
    <button type="button" onClick={() => setCount(count + 1)}>
      count {count}
    </button>
  );
}

// A frame in miniature: navigation outside the boundary, screens inside it.
function Frame() {
  const location = useLocation();
  return (
    <>
      <nav>
        <Link to="/broken">broken</Link>
        <Link to="/fine">fine</Link>
      </nav>
      <main>
        <ScreenErrorBoundary resetKey={location.key}>
          <Routes>
            <Route path="/" element={<h2>home screen</h2>} />
            <Route path="/fine" element={<Counter />} />
            <Route path="/broken" element={<Broken />} />
          </Routes>
        </ScreenErrorBoundary>
      </main>
    </>
  );
}

afterEach(() => {
  vi.restoreAllMocks();
});

describe("ScreenErrorBoundary", () => {
  it("contains a screen that throws, keeps the frame usable and offers a way back to /", () => {
    const consoleError = vi.spyOn(console, "error").mockImplementation(() => {});
    render(
      <MemoryRouter initialEntries={["/broken"]}>
        <Frame />
      </MemoryRouter>,
    );
    expect(screen.getByRole("alert")).toHaveTextContent("This screen could not be shown.");
    expect(consoleError.mock.calls.some((call) => call[0] === "Error:")).toBe(true);

    // The frame's own links still work, and the next screen draws normally.
    fireEvent.click(screen.getByRole("link", { name: "fine" }));
    expect(screen.queryByRole("alert")).toBeNull();
    expect(screen.getByRole("button", { name: "count 0" })).toBeInTheDocument();

    fireEvent.click(screen.getByRole("link", { name: "broken" }));
    expect(screen.getByRole("alert")).toBeInTheDocument();
    fireEvent.click(screen.getByRole("link", { name: "Go Back Home" }));
    expect(screen.queryByRole("alert")).toBeNull();
    expect(screen.getByRole("heading", { name: "home screen" })).toBeInTheDocument();
  });

  it("leaves a working screen and its state alone across renders", () => {
    render(
      <MemoryRouter initialEntries={["/fine"]}>
        <Frame />
      </MemoryRouter>,
    );
    fireEvent.click(screen.getByRole("button", { name: "count 0" }));
    expect(screen.getByRole("button", { name: "count 1" })).toBeInTheDocument();
  });

  it("a second visit to the failing path fails again, contained", () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    render(
      <MemoryRouter initialEntries={["/broken"]}>
        <Frame />
      </MemoryRouter>,
    );
    fireEvent.click(screen.getByRole("link", { name: "broken" }));
    expect(screen.getByRole("alert")).toBeInTheDocument();
    expect(screen.getByRole("navigation")).toBeInTheDocument();
  });
});
