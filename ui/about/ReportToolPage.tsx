import { report_tool_address } from "../settings";

// Mounted afresh on every visit, so the report tool starts from its beginning
// each time; the frame's menus (stacking level 50) open above it.
export function ReportToolPage() {
  return (
    <iframe
      src={report_tool_address}
      title="Report tool"
      className="fixed bottom-0 left-0 h-[calc(100vh-100px)] w-full border-0"
    />
  );
}
