// jsdom lacks what Radix popovers and cmdk lists measure and scroll with; none of it matters to
// what the component tests check, so it is filled in with no-ops.
export function installLayoutShims(): void {
  globalThis.ResizeObserver ??= class {
    observe() {}
    unobserve() {}
    disconnect() {}
  } as unknown as typeof ResizeObserver;
  Element.prototype.scrollIntoView ??= () => {};
  Element.prototype.hasPointerCapture ??= () => false;
}
