// Hands a file made in the page to the user as a download. In Chromium it lands in the downloads
// folder; in the desktop window the host is asked for a destination and saves it into Downloads.

/** The notification that confirms a file handed over. */
export const DOWNLOAD_SUCCESS = 'Download Successful!';

export function handOverFile(bytes: BlobPart, fileName: string, type: string): void {
  const url = URL.createObjectURL(new Blob([bytes], { type }));
  const link = document.createElement('a');
  link.href = url;
  link.download = fileName;
  link.style.display = 'none';
  document.body.append(link);
  link.click();
  link.remove();
  // The download reads the blob after the click returns (WebKit asks the host for a destination
  // first), so the URL stays valid for a while.
  setTimeout(() => URL.revokeObjectURL(url), 60_000);
}
