// Components whose code loads on first use, drawn without a Suspense boundary. React holds back
// the content of a boundary that has just shown its fallback for a few hundred milliseconds, so
// with React.lazy every first open of a screen waited on that pause even when its chunk was there
// in a few milliseconds. Here the fallback is ordinary state: the component draws as soon as its
// module has loaded, and a module loaded ahead of time (`preload`) draws at once.

import * as React from 'react';

export interface DeferredComponent<P> {
  (props: P): React.ReactNode;
  /** Loads the module now; resolves once the component can draw without waiting. */
  preload: () => Promise<void>;
}

export function deferred<M, P extends object>(
  load: () => Promise<M>,
  pick: (module: M) => React.ComponentType<P>,
  fallback: React.ReactNode = null,
): DeferredComponent<P> {
  let Loaded: React.ComponentType<P> | null = null;
  let pending: Promise<void> | null = null;
  const preload = () =>
    (pending ??= load().then(
      (module) => {
        Loaded = pick(module);
      },
      (error: unknown) => {
        // A failed load may be retried by the next use.
        pending = null;
        throw error;
      },
    ));

  function Deferred(props: P) {
    const [, setLoaded] = React.useState(Loaded !== null);
    const [failure, setFailure] = React.useState<{ error: unknown } | null>(null);
    React.useEffect(() => {
      if (Loaded) return;
      let mounted = true;
      preload().then(
        () => mounted && setLoaded(true),
        (error: unknown) => mounted && setFailure({ error }),
      );
      return () => {
        mounted = false;
      };
    }, []);
    // As with a lazy component, a module that cannot load is an error of the screen's render.
    if (failure) throw failure.error;
    return Loaded ? <Loaded {...props} /> : fallback;
  }
  return Object.assign(Deferred, { preload });
}

/** Loads the given components' modules one after another, once the page has been idle for a moment. */
export function usePreloaded(components: readonly DeferredComponent<never>[], delayMs = 1500): void {
  React.useEffect(() => {
    let cancelled = false;
    const timer = setTimeout(async () => {
      for (const component of components) {
        if (cancelled) return;
        await component.preload().catch(() => undefined);
      }
    }, delayMs);
    return () => {
      cancelled = true;
      clearTimeout(timer);
    };
  }, [components, delayMs]);
}
