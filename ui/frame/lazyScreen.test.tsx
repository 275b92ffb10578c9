import { Suspense, type ComponentType } from "react";
import { act, render, screen } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { lazyScreen } from "./lazyScreen";

const Atlas = () => <p>Atlas screen</p>;

function mount(Screen: ComponentType) {
  return render(
    <Suspense fallback={<h1>Loading....</h1>}>
      <Screen />
    </Suspense>,
  );
}

describe("lazyScreen", () => {
  it("draws a prefetched screen at once, without the loading placeholder", async () => {
    const load = vi.fn(async () => Atlas);
    const { Screen, prefetch } = lazyScreen(load);
    await prefetch();
    mount(Screen);
    expect(screen.getByText("Atlas screen")).toBeInTheDocument();
    expect(screen.queryByText("Loading....")).toBeNull();
    expect(load).toHaveBeenCalledTimes(1);
  });

  it("shows the placeholder while a screen not yet fetched loads, fetching it once", async () => {
    let arrive!: (component: typeof Atlas) => void;
    const load = vi.fn(() => new Promise<typeof Atlas>((resolve) => (arrive = resolve)));
    const { Screen, prefetch } = lazyScreen(load);
    mount(Screen);
    expect(screen.getByRole("heading", { name: "Loading...." })).toBeInTheDocument();
    void prefetch();
    await act(async () => arrive(Atlas));
    expect(await screen.findByText("Atlas screen")).toBeInTheDocument();
    expect(load).toHaveBeenCalledTimes(1);
  });

  it("tries again after a failed background fetch", async () => {
    const load = vi.fn().mockRejectedValueOnce(new Error("chunk unavailable")).mockResolvedValue(Atlas);
    const { Screen, prefetch } = lazyScreen(load);
    await expect(prefetch()).rejects.toThrow("chunk unavailable");
    mount(Screen);
    expect(await screen.findByText("Atlas screen")).toBeInTheDocument();
    expect(load).toHaveBeenCalledTimes(2);
  });
});
