// "Export CSV" and "Export Excel": the table a screen shows, as a file. The screen passes how to
// build its table; it is built only when a button is pressed, and the writer loads only then.

import { FileSpreadsheetIcon, FileTextIcon } from 'lucide-react';
import * as React from 'react';
import { Button } from '../button';
import type { SheetFormat, SheetTable } from './sheet-table';
import { useLanguage } from '@/i18n/LanguageProvider';
import { defineMessages } from '@/i18n/messages';

const m = defineMessages({
  exporting: { id: 'kit.export.exporting', defaultMessage: 'Exporting…' },
  csv: { id: 'kit.export.csv', defaultMessage: 'Export CSV' },
  excel: { id: 'kit.export.excel', defaultMessage: 'Export Excel' },
  subjectCsv: { id: 'kit.export.subjectCsv', defaultMessage: '{subject} CSV' },
  subjectExcel: { id: 'kit.export.subjectExcel', defaultMessage: '{subject} Excel' },
});

export interface ExportButtonsProps {
  table: () => SheetTable;
  disabled?: boolean;
  variant?: 'default' | 'outline';
  /**
   * What the table is (in the language in force), for a screen with more than one: the buttons then read "Ageing CSV" and
   * "Ageing Excel", so each has a name of its own beside the screen's main "Export CSV".
   */
  subject?: string;
}

export function ExportButtons({ table, disabled, variant = 'outline', subject }: ExportButtonsProps) {
  const { t } = useLanguage();
  const [busy, setBusy] = React.useState<SheetFormat | null>(null);
  const run = async (format: SheetFormat) => {
    setBusy(format);
    try {
      const { exportSheet } = await import('./export-sheet');
      await exportSheet(table(), format);
    } finally {
      setBusy(null);
    }
  };
  return (
    <>
      <Button variant={variant} onClick={() => run('csv')} disabled={disabled || busy !== null}>
        <FileTextIcon aria-hidden />
        {busy === 'csv' ? t(m.exporting) : subject ? t(m.subjectCsv, { subject }) : t(m.csv)}
      </Button>
      <Button variant={variant} onClick={() => run('xlsx')} disabled={disabled || busy !== null}>
        <FileSpreadsheetIcon aria-hidden />
        {busy === 'xlsx' ? t(m.exporting) : subject ? t(m.subjectExcel, { subject }) : t(m.excel)}
      </Button>
    </>
  );
}
