// One font size for a set of one-line texts (the dashboard's key figures): the largest step at
// which every text of the set fits its box whole, so no figure ever breaks inside a number and
// all of them stay alike. The texts are the elements marked `data-fit` inside the container; each
// must not wrap (white-space: nowrap) and have the width its box allows, not its content's.
// Measured again when the container changes size and whenever `content` changes.

import * as React from 'react';

/** Font sizes in px, largest first; the last one is used even when a text still does not fit. */
export const FIT_STEPS = [24, 22, 20, 18, 17, 16, 15, 14, 13, 12] as const;

export function useSharedFit(container: React.RefObject<HTMLElement | null>, content: unknown): void {
  React.useLayoutEffect(() => {
    const root = container.current;
    if (!root || typeof ResizeObserver === 'undefined') return;
    const fit = () => {
      const texts = [...root.querySelectorAll<HTMLElement>('[data-fit]')];
      if (texts.length === 0) return;
      let size: number = FIT_STEPS[0];
      for (const text of texts) text.style.fontSize = `${size}px`;
      // Widths scale with the size, so one measurement gives the step to try first.
      const ratio = Math.min(...texts.map((text) => (text.scrollWidth > 0 ? text.clientWidth / text.scrollWidth : 1)));
      let step = FIT_STEPS.findIndex((s) => s <= FIT_STEPS[0] * ratio);
      if (step < 0) step = FIT_STEPS.length - 1;
      for (; step < FIT_STEPS.length; step++) {
        size = FIT_STEPS[step];
        for (const text of texts) text.style.fontSize = `${size}px`;
        if (texts.every((text) => text.scrollWidth <= text.clientWidth)) break;
      }
    };
    fit();
    const observer = new ResizeObserver(fit);
    observer.observe(root);
    // A face that arrives later changes every width.
    let live = true;
    void document.fonts?.ready.then(() => live && fit());
    return () => {
      live = false;
      observer.disconnect();
    };
  }, [container, content]);
}
