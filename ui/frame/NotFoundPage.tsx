import { useNavigate } from "react-router";

// Fixed colours in both schemes: this page does not follow the palette.
export function NotFoundPage() {
  const navigate = useNavigate();
  return (
    <div className="flex h-screen flex-col items-center justify-center bg-[rgb(243_244_246)] text-[rgb(31_41_55)]">
      <h1 className="mb-4 text-4xl font-bold">Oops! Something went wrong</h1>
      <p className="mb-6 text-lg">The page you’re looking for doesn’t exist.</p>
      <button
        type="button"
        className="rounded-[6px] bg-[rgb(59_130_246)] px-6 py-2 text-white shadow-md transition-colors duration-150 hover:bg-[rgb(37_99_235)]"
        onClick={() => navigate("/")}
      >
        Go Back Home
      </button>
    </div>
  );
}
