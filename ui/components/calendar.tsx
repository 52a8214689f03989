import * as React from 'react';
import { DayPicker, getDefaultClassNames } from 'react-day-picker';
import { ChevronLeftIcon, ChevronRightIcon } from 'lucide-react';
import { buttonVariants } from './button';
import { cn } from './utils';
import { intlLocale } from '@/i18n/catalogue';
import { directionOf } from '@/i18n/languages';
import { useLanguage } from '@/i18n/LanguageProvider';
import { defineMessages } from '@/i18n/messages';

const m = defineMessages({
  next: { id: 'kit.calendar.next', defaultMessage: 'Go to the next month' },
  previous: { id: 'kit.calendar.previous', defaultMessage: 'Go to the previous month' },
  navigation: { id: 'kit.calendar.navigation', defaultMessage: 'Navigation bar' },
  today: { id: 'kit.calendar.today', defaultMessage: 'Today, {date}' },
  selected: { id: 'kit.calendar.selected', defaultMessage: '{date}, selected' },
});

/**
 * Month and weekday names, captions and day names of the picker, by the interface language. English
 * keeps the picker's own texts, which screens and their tests already know.
 */
function useCalendarTexts() {
  const { lang, t } = useLanguage();
  return React.useMemo(() => {
    if (lang === 'en') return { dir: 'ltr' as const, formatters: undefined, labels: undefined };
    const locale = intlLocale(lang);
    const caption = new Intl.DateTimeFormat(locale, { month: 'long', year: 'numeric' });
    const monthName = new Intl.DateTimeFormat(locale, { month: 'long' });
    const weekdayShort = new Intl.DateTimeFormat(locale, { weekday: 'short' });
    const weekdayLong = new Intl.DateTimeFormat(locale, { weekday: 'long' });
    const fullDate = new Intl.DateTimeFormat(locale, { dateStyle: 'full' });
    const number = new Intl.NumberFormat(locale);
    return {
      dir: directionOf(lang),
      formatters: {
        formatCaption: (month: Date) => caption.format(month),
        formatMonthDropdown: (month: Date) => monthName.format(month),
        formatWeekdayName: (day: Date) => weekdayShort.format(day),
        formatDay: (day: Date) => number.format(day.getDate()),
        formatYearDropdown: (year: Date) => String(year.getFullYear()),
      },
      labels: {
        labelNext: () => t(m.next),
        labelPrevious: () => t(m.previous),
        labelNav: () => t(m.navigation),
        labelGrid: (month: Date) => caption.format(month),
        labelWeekday: (day: Date) => weekdayLong.format(day),
        labelDayButton: (day: Date, modifiers: { today?: boolean; selected?: boolean }) => {
          let label = fullDate.format(day);
          if (modifiers.today) label = t(m.today, { date: label });
          if (modifiers.selected) label = t(m.selected, { date: label });
          return label;
        },
      },
    };
  }, [lang, t]);
}

/**
 * Month calendars for picking one day or a range (two months side by side with `numberOfMonths={2}`).
 * Styled entirely through class names, so no stylesheet of the picker is loaded.
 */
export function Calendar({ className, classNames, showOutsideDays = true, ...props }: React.ComponentProps<typeof DayPicker>) {
  const defaults = getDefaultClassNames();
  const texts = useCalendarTexts();
  return (
    <DayPicker
      dir={texts.dir}
      formatters={texts.formatters}
      labels={texts.labels}
      showOutsideDays={showOutsideDays}
      className={cn('bg-background p-3 [--cell-size:2.25rem]', className)}
      classNames={{
        root: cn('w-fit', defaults.root),
        months: cn('relative flex flex-col gap-4 sm:flex-row', defaults.months),
        month: cn('flex w-full flex-col gap-3', defaults.month),
        nav: cn('absolute inset-x-0 top-0 flex w-full items-center justify-between gap-1', defaults.nav),
        button_previous: cn(buttonVariants({ variant: 'ghost', size: 'icon' }), 'size-(--cell-size) p-0 select-none aria-disabled:opacity-50', defaults.button_previous),
        button_next: cn(buttonVariants({ variant: 'ghost', size: 'icon' }), 'size-(--cell-size) p-0 select-none aria-disabled:opacity-50', defaults.button_next),
        month_caption: cn('flex h-(--cell-size) w-full items-center justify-center px-(--cell-size)', defaults.month_caption),
        caption_label: cn('text-sm font-medium select-none', defaults.caption_label),
        month_grid: 'w-full border-collapse',
        weekdays: cn('flex', defaults.weekdays),
        weekday: cn('flex-1 rounded-md text-[0.8rem] font-normal text-muted-foreground select-none', defaults.weekday),
        week: cn('mt-1 flex w-full', defaults.week),
        day: cn(
          'group/day relative aspect-square h-full w-full p-0 text-center select-none [&:first-child[data-selected=true]_button]:rounded-s-md [&:last-child[data-selected=true]_button]:rounded-e-md',
          defaults.day,
        ),
        day_button: cn(
          'flex size-(--cell-size) w-full min-w-(--cell-size) items-center justify-center rounded-md text-sm font-normal outline-none hover:bg-accent hover:text-accent-foreground focus-visible:ring-[3px] focus-visible:ring-ring/50',
          'group-data-[selected=true]/day:bg-primary group-data-[selected=true]/day:text-primary-foreground',
          defaults.day_button,
        ),
        range_start: cn('rounded-s-md bg-accent', defaults.range_start),
        range_middle: cn('rounded-none [&_button]:rounded-none [&_button]:bg-accent! [&_button]:text-accent-foreground!', defaults.range_middle),
        range_end: cn('rounded-e-md bg-accent', defaults.range_end),
        today: cn('[&_button]:font-semibold [&_button]:text-primary group-data-[selected=true]/day:[&_button]:text-primary-foreground', defaults.today),
        outside: cn('text-muted-foreground opacity-60', defaults.outside),
        disabled: cn('text-muted-foreground opacity-50', defaults.disabled),
        hidden: cn('invisible', defaults.hidden),
        ...classNames,
      }}
      components={{
        Chevron: ({ orientation, className: chevronClass, ...rest }) =>
          orientation === 'left' ? (
            <ChevronLeftIcon className={cn('size-4 rtl:rotate-180', chevronClass)} {...rest} />
          ) : (
            <ChevronRightIcon className={cn('size-4 rtl:rotate-180', chevronClass)} {...rest} />
          ),
      }}
      {...props}
    />
  );
}
