// The measure of whether the tables on screen show what they hold, shared by the Chromium layout
// suite and the desktop window's. Runs in the page (passed by its source), so it uses nothing
// from outside itself.

/**
 * In the page: every way a table hides what it shows, in the screen's tables and in an open
 * dialog's. A heading, a cell of the first rows, a footer total, a group header's figures or a
 * row's button counts when it lies outside the part of the table one sees (the scroll box, the
 * card, the dialog, the window), when a pinned column covers it, or when its text is cut (unless
 * its tooltip gives the whole); a date, a figure or a number (an invoice's) standing alone must not
 * break over two lines; the page itself must not scroll sideways.
 */
export function tableProblems(): string[] {
  const problems: string[] = [];
  const name = (e: Element) => (e.textContent ?? '').trim().slice(0, 30) || e.getAttribute('aria-label') || e.tagName;
  if (document.documentElement.scrollWidth > window.innerWidth + 1) problems.push(`page scrolls sideways: ${document.documentElement.scrollWidth} in ${window.innerWidth}`);
  const shown = (e: Element) => e.getClientRects().length > 0;
  const lineCount = (node: Text, start: number, end: number) => {
    const range = document.createRange();
    range.setStart(node, start);
    range.setEnd(node, end);
    return new Set([...range.getClientRects()].filter((r) => r.width > 0).map((r) => Math.round(r.top))).size;
  };
  // A date or a figure with its unit reads as one: "Dec 18, 2026", "-$132", "17657.75 Kg".
  const oneFigure = /^(?:[A-Z][a-z]{2} \d{1,2}, \d{4}|[-+]?[^\s\d]{0,3}[\d,.]+(?: ?[A-Za-z²%]{1,3})?)$/;
  // A number, such as an invoice's, or a range of figures: "INV-2026-0001", "0.44–0.6".
  const oneNumber = /^\S*\d\S*$/;
  /**
   * The first text of `e` that breaks over two lines where it must not: a date, a figure or a number
   * standing alone. A name may break between its words or at a hyphen, a longer text anywhere.
   */
  const broken = (e: Element): string | null => {
    const walker = document.createTreeWalker(e, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode() as Text | null; node; node = walker.nextNode() as Text | null) {
      const text = node.data;
      const trimmed = text.trim();
      if (!oneFigure.test(trimmed) && !oneNumber.test(trimmed)) continue;
      const start = text.indexOf(trimmed);
      if (lineCount(node, start, start + trimmed.length) > 1) return trimmed;
    }
    return null;
  };
  const cut = (e: Element): boolean => {
    for (const el of [e, ...e.querySelectorAll('*')]) {
      const style = getComputedStyle(el);
      if (style.display === 'contents' || !shown(el)) continue;
      const clips = el === e || style.overflowX !== 'visible' || style.webkitLineClamp !== 'none';
      const tooltip = el.closest('[title]')?.getAttribute('title')?.trim();
      if (tooltip && tooltip === el.textContent?.trim()) continue;
      if (clips && (el.scrollWidth > el.clientWidth + 1 || el.scrollHeight > el.clientHeight + 2)) return true;
    }
    return false;
  };
  for (const table of document.querySelectorAll('main table, [role="dialog"] table')) {
    let view = { left: 0, right: window.innerWidth };
    for (let box = table.parentElement; box; box = box.parentElement) {
      const style = getComputedStyle(box);
      if (style.overflowX !== 'visible' || box.dataset.slot === 'card' || box.getAttribute('role') === 'dialog') {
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
          else if (broken(part) !== null) problems.push(`${label}: "${broken(part)}" breaks over two lines`);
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
