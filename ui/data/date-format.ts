// Date texts, always in US-English patterns whatever the interface language, in local time.

import { format } from 'date-fns';

type Moment = number | Date;

/** "Jan 5, 2025" */
export const mediumDate = (moment: Moment): string => format(moment, 'MMM d, y');
/** "January 5th, 2025" */
export const longDate = (moment: Moment): string => format(moment, 'MMMM do, y');
/** "Jan 2025" */
export const monthText = (moment: Moment): string => format(moment, 'MMM yyyy');
/** "Jan 5" */
export const shortDay = (moment: Moment): string => format(moment, 'MMM d');
/** "Jan 5, 2025, 3:04:05 PM" */
export const mediumDateTime = (moment: Moment): string => format(moment, 'MMM d, y, h:mm:ss a');
/** "20250105", for file names. */
export const fileDate = (moment: Moment): string => format(moment, 'yyyyMMdd');
/** "2025-01-05", the value of a date entry box. */
export const inputDate = (moment: Moment): string => format(moment, 'yyyy-MM-dd');

/** The start, in local time, of the day a date entry box names; null for text that is no date. */
export function parseInputDate(text: string): number | null {
  const match = /^(\d{4})-(\d{2})-(\d{2})$/.exec(text.trim());
  if (!match) return null;
  const [year, month, day] = [Number(match[1]), Number(match[2]), Number(match[3])];
  const date = new Date(year, month - 1, day);
  if (date.getFullYear() !== year || date.getMonth() !== month - 1 || date.getDate() !== day) return null;
  return date.getTime();
}
