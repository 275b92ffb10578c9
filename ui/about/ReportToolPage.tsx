export function ReportToolPage() {
  return null;
}
