// The only place the interface reloads or replaces the page. Every change of owner or branch
// takes effect through a fresh page load, so tests swap the handler to observe those loads
// instead of letting jsdom (which cannot navigate) swallow them.

export interface NavigationHandler {
  reload(): void;
  /** A new page load of `path`, replacing the current history entry. */
  load(path: string): void;
}

const browserNavigation: NavigationHandler = {
  reload: () => window.location.reload(),
  load: (path) => window.location.replace(path),
};

let current: NavigationHandler = browserNavigation;

export function reloadPage(): void {
  current.reload();
}

export function loadPage(path: string): void {
  current.load(path);
}

/** Routes page loads to `handler` until the returned restore function is called. */
export function setNavigationHandler(handler: NavigationHandler): () => void {
  const previous = current;
  current = handler;
  return () => {
    current = previous;
  };
}

/** A handler that records page loads instead of performing them. */
export function recordingNavigation(): NavigationHandler & { loads: string[] } {
  const loads: string[] = [];
  return {
    loads,
    reload: () => void loads.push('reload'),
    load: (path) => void loads.push(`load ${path}`),
  };
}
