// Performance marks on the path of a write (store write, its records, commit, rows applied), so a
// benchmark can break a save down into its steps. Off unless the page sets `pondwiseStepMarks`,
// which only the benchmark does: a kept session never fills the performance timeline.

export function markStep(name: string): void {
  if ((globalThis as { pondwiseStepMarks?: boolean }).pondwiseStepMarks) performance.mark(name);
}
