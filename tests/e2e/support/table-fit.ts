// The measure of whether the tables on screen show what they hold, shared by the Chromium layout
// suite and the desktop window's. Runs in the page (passed by its source), so it uses nothing
// from outside itself.

/**
 * In the page: every way a table hides what it shows. A heading, a cell of the first rows, a footer
 * total, a group header's figures or a row's button counts when it lies outside the part of the
 * table one sees (the scroll box, the card, the window), when a pinned column covers it, or when its
 * text is cut; the page itself must not scroll sideways.
 */
export function tableProblems(): string[] {
  const problems: string[] = [];
  const name = (e: Element) => (e.textContent ?? '').trim().slice(0, 30) || e.getAttribute('aria-label') || e.tagName;
  if (document.documentElement.scrollWidth > window.innerWidth + 1) problems.push(`page scrolls sideways: ${document.documentElement.scrollWidth} in ${window.innerWidth}`);
  const shown = (e: Element) => e.getClientRects().length > 0;
  const cut = (e: Element): boolean => {
    for (const el of [e, ...e.querySelectorAll('*')]) {
      const style = getComputedStyle(el);
      if (style.display === 'contents' || !shown(el)) continue;
      const clips = el === e || style.overflowX !== 'visible' || style.webkitLineClamp !== 'none';
      if (clips && (el.scrollWidth > el.clientWidth + 1 || el.scrollHeight > el.clientHeight + 2)) return true;
    }
    return false;
  };
  for (const table of document.querySelectorAll('main table')) {
    let view = { left: 0, right: window.innerWidth };
    for (let box = table.parentElement; box; box = box.parentElement) {
      const style = getComputedStyle(box);
      if (style.overflowX !== 'visible' || box.dataset.slot === 'card') {
        const r = box.getBoundingClientRect();
        view = { left: Math.max(view.left, r.left), right: Math.min(view.right, r.right) };
      }
    }
    const label = table.getAttribute('aria-label') ?? 'table';
    const rows = [...table.querySelectorAll('tr')].filter((row) => shown(row) && row.querySelector('th, td'));
    const bodyRows = rows.filter((row) => row.parentElement?.tagName === 'TBODY' && row.querySelector('td:not([colspan])'));
    const checked = [...rows.filter((row) => row.parentElement?.tagName !== 'TBODY' || row.querySelector('th') || row.querySelector('td[colspan]')), ...bodyRows.slice(0, 3)];
    for (const row of checked) {
      const pinned = [...row.children].filter((c) => getComputedStyle(c).position === 'sticky').map((c) => c.getBoundingClientRect());
      for (const cell of row.children) {
        if (!shown(cell)) continue;
        const inGroupHeader = cell.hasAttribute('colspan') && cell.closest('tbody') !== null;
        // A group header spans the table; what counts are its totals and buttons (a long customer
        // name there may be shortened, the whole of it on hover).
        const parts = inGroupHeader ? [...cell.querySelectorAll('[data-slot="group-totals"] *')].filter(shown) : [cell];
        for (const part of parts) {
          const r = part.getBoundingClientRect();
          if (r.width === 0) continue;
          const what = `${label}: ${part.tagName.toLowerCase()} "${name(part)}"`;
          if (r.left < view.left - 1 || r.right > view.right + 1) problems.push(`${what} outside the view (${Math.round(r.left)}–${Math.round(r.right)} in ${Math.round(view.left)}–${Math.round(view.right)})`);
          else if (getComputedStyle(cell).position !== 'sticky' && pinned.some((p) => p.left < r.right - 1 && r.left < p.right - 1)) problems.push(`${what} under a pinned column`);
          else if (part.tagName !== 'BUTTON' && cut(part)) problems.push(`${what} is cut`);
        }
        for (const button of inGroupHeader ? [] : cell.querySelectorAll('button')) {
          const r = button.getBoundingClientRect();
          if (r.left < view.left - 1 || r.right > view.right + 1) problems.push(`${label}: button "${name(button)}" outside the view`);
        }
      }
    }
  }
  return problems;
}
