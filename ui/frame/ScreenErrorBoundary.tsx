import { Component, type ErrorInfo, type ReactNode } from "react";
import { Link } from "react-router";

interface Props {
  /** Changes with every navigation; a failed screen gets a fresh try after one. */
  resetKey: string;
  children: ReactNode;
}

interface State {
  resetKey: string;
  failed: boolean;
}

// Keeps a screen that throws while drawing inside the content area, so the
// title bar and the menus stay usable.
export class ScreenErrorBoundary extends Component<Props, State> {
  state: State = { resetKey: this.props.resetKey, failed: false };

  static getDerivedStateFromProps(props: Props, state: State): Partial<State> | null {
    return props.resetKey === state.resetKey ? null : { resetKey: props.resetKey, failed: false };
  }

  static getDerivedStateFromError(): Partial<State> {
    return { failed: true };
  }

  componentDidCatch(error: unknown, info: ErrorInfo) {
    console.error("Error:", error, info.componentStack);
  }

  render() {
    if (!this.state.failed) return this.props.children;
    return (
      <div role="alert" className="flex flex-col items-center gap-4 px-6 py-16 text-center">
        <h1 className="text-2xl font-bold">This screen could not be shown.</h1>
        <p className="text-muted-foreground">Something went wrong while drawing it.</p>
        <Link to="/" className="font-medium underline underline-offset-4">
          Go Back Home
        </Link>
      </div>
    );
  }
}
