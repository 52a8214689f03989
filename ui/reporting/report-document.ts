// The page layout of a report document (the export's input, declared with the report functions in
// report-kit.ts). Pure: the layout is plain data (texts, millimetre positions, cell texts) that the
// writer draws.

import { fileDate, mediumDateTime } from '@/data/date-format';
import { plainFigure } from '@/data/number-format';
import type { ReportDocument } from './report-kit';

export type { ReportDocument };
export type ReportCell = string | number | null | undefined;
export type ReportOrientation = NonNullable<ReportDocument['orientation']>;

/** Text as given, a number as its plain figure (no grouping, no rounding), nothing as an empty cell. */
export function cellText(value: ReportCell): string {
  if (typeof value === 'number') return plainFigure(value);
  return value ?? '';
}

/** "Feed  Allocation\tReport" on 5 Jan 2025 → "Feed_Allocation_Report_20250105.pdf". */
export function reportFileName(title: string, now: number | Date): string {
  return `${title.replace(/\s+/g, '_')}_${fileDate(now)}.pdf`;
}

export interface PlacedText {
  text: string;
  fontSize: number;
  x: number;
  y: number;
  /** Right to left, the text ends at `x`. */
  align?: 'right';
}

export interface ReportLayout {
  orientation: ReportOrientation;
  /** Company, title, "Generated: …" and the summary lines, in drawing order. */
  heading: PlacedText[];
  tableStartY: number;
  head: string[];
  body: string[][];
  foot: string[] | null;
  keyColumns: number;
  rightToLeft: boolean;
  /** The line above each further part of a wide table. */
  caption?: (part: number, parts: number) => string;
}

/** Points to millimetres: table margins are given in points. */
const POINT = 25.4 / 72;

export const REPORT_PAGE = {
  left: 14,
  /** Table margins: 10 mm at the sides, 40 points at top and bottom. */
  tableMargin: { left: 10, right: 10, top: 40 * POINT, bottom: 40 * POINT },
  cellPadding: 2,
  fontSize: 9,
  headFill: [37, 99, 235] as [number, number, number],
  bodyText: 80,
  stripeFill: 245,
  footText: 20,
  footFill: [219, 234, 254] as [number, number, number],
} as const;

/** Where everything of the document goes; `now` gives the "Generated: " time. */
export function reportLayout(document: ReportDocument, now: number | Date): ReportLayout {
  const rightToLeft = document.rightToLeft === true;
  const width = (document.orientation ?? 'portrait') === 'landscape' ? 297 : 210;
  // Right to left the heading block keeps its margin from the right edge instead.
  const place = (text: string, fontSize: number, y: number): PlacedText =>
    rightToLeft ? { text, fontSize, x: width - REPORT_PAGE.left, y, align: 'right' } : { text, fontSize, x: REPORT_PAGE.left, y };
  const time = mediumDateTime(now);
  const heading: PlacedText[] = [
    place(document.company, 16, 16),
    place(document.title, 12, 24),
    place(document.generated === undefined ? `Generated: ${time}` : document.generated.replace('{time}', time), 9, 30),
  ];
  let y = 36;
  const summary = document.summary ?? [];
  for (const line of summary) {
    heading.push(place(line, 10, y));
    y += 5;
  }
  if (summary.length > 0) y += 2;
  return {
    orientation: document.orientation ?? 'portrait',
    heading,
    tableStartY: y,
    head: [...document.headers],
    body: document.rows.map((row) => row.map(cellText)),
    foot: document.totals ? document.totals.map(cellText) : null,
    keyColumns: document.keyColumns ?? 1,
    rightToLeft,
    caption: document.partCaption === undefined ? undefined : (part, parts) => document.partCaption!.replace('{part}', String(part)).replace('{parts}', String(parts)),
  };
}
