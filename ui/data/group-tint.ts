// A stable background tone per invoice group, so neighbouring groups are easy to tell apart.

export const GROUP_TONES = ['blue', 'green', 'purple', 'amber', 'pink', 'teal', 'orange', 'indigo', 'rose', 'cyan'] as const;
export type GroupTone = (typeof GROUP_TONES)[number];

// Spelt out whole so the style sheet build finds every class.
const TONE_CLASSES: Record<GroupTone, string> = {
  blue: 'bg-blue-100/70 hover:bg-blue-200/70 border-l-4 border-blue-400',
  green: 'bg-green-100/70 hover:bg-green-200/70 border-l-4 border-green-400',
  purple: 'bg-purple-100/70 hover:bg-purple-200/70 border-l-4 border-purple-400',
  amber: 'bg-amber-100/70 hover:bg-amber-200/70 border-l-4 border-amber-400',
  pink: 'bg-pink-100/70 hover:bg-pink-200/70 border-l-4 border-pink-400',
  teal: 'bg-teal-100/70 hover:bg-teal-200/70 border-l-4 border-teal-400',
  orange: 'bg-orange-100/70 hover:bg-orange-200/70 border-l-4 border-orange-400',
  indigo: 'bg-indigo-100/70 hover:bg-indigo-200/70 border-l-4 border-indigo-400',
  rose: 'bg-rose-100/70 hover:bg-rose-200/70 border-l-4 border-rose-400',
  cyan: 'bg-cyan-100/70 hover:bg-cyan-200/70 border-l-4 border-cyan-400',
};

/** h = h × 31 + code unit, kept as an unsigned 32-bit number. */
export function groupHash(key: string): number {
  let h = 0;
  for (let i = 0; i < key.length; i++) {
    h = (Math.imul(h, 31) + key.charCodeAt(i)) >>> 0;
  }
  return h;
}

export function groupTone(key: string): GroupTone {
  return GROUP_TONES[groupHash(key) % GROUP_TONES.length];
}

/** Class names for a group's rows: a pale tint, a darker shade of it under the pointer, and a 4-pixel stripe on the left. */
export function groupTintClass(key: string): string {
  return TONE_CLASSES[groupTone(key)];
}
