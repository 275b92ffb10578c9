/**
 * Hands a file to the web view as a download, which the host saves under a
 * safe, unused name; the object URL stays valid for 40 s after the start.
 */
export function offerDownload(file: Blob, filename: string): void {
  const url = URL.createObjectURL(file);
  const link = document.createElement("a");
  link.href = url;
  link.download = filename;
  link.rel = "noopener";
  link.style.display = "none";
  document.body.appendChild(link);
  try {
    link.click();
  } finally {
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 40_000);
  }
}
