// The files a PDF carries besides the writer (each script's face, the face subsetter), fetched
// from the app's own origin by the page or the PDF worker, once per page load.

const files = new Map<string, Promise<Uint8Array>>();

/** The bytes of `url`, read once per page load (or worker); a failed read is tried again next time. */
export function readAsset(url: URL): Promise<Uint8Array> {
  let bytes = files.get(url.href);
  if (!bytes) {
    bytes = (async () => {
      if (url.protocol === 'file:') {
        // Under node (the tests): the file beside this module.
        const fs = 'node:fs/promises';
        const { readFile } = (await import(/* @vite-ignore */ fs)) as typeof import('node:fs/promises');
        return new Uint8Array(await readFile(url));
      }
      const response = await fetch(url);
      if (!response.ok) throw new Error(`The file ${url.pathname} did not load (${response.status})`);
      return new Uint8Array(await response.arrayBuffer());
    })();
    files.set(url.href, bytes);
    bytes.catch(() => files.delete(url.href));
  }
  return bytes;
}
