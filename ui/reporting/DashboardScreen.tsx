// The start screen: the insight card, five key figures and six charts over all records of the
// branch. Everything comes from the dashboard model, which redoes only what a write touched.

import { format, startOfMonth } from 'date-fns';
import { DropletsIcon, Package, Scale, ShoppingCart, Waves, Wheat, type LucideIcon } from 'lucide-react';
import * as React from 'react';
import { Button } from '@/components/button';
import { Card } from '@/components/card';
import { deferred } from '@/components/deferred';
import { PageHeader } from '@/components/page-header';
import { Skeleton } from '@/components/skeleton';
import { useSharedFit } from '@/components/use-shared-fit';
import { cn } from '@/components/utils';
import { mediumDate } from '@/data/date-format';
import { groupedAmount } from '@/data/number-format';
import { safeRangeText, SILENT_DAYS, waterValueText } from '@/data/water';
import { useLanguage } from '@/i18n/LanguageProvider';
import { defineMessages } from '@/i18n/messages';
import { nextDayStart, purchaseCostTexts, type KeyFigures } from './dashboard-figures';
import { useStoreRows } from '@/data/rows';
import { createDashboardModel, type DashboardRecords, type DashboardView } from './dashboard-model';
import { ECONOMICS_HEADERS, economicsCells, economicsTitles } from './economics-report';
import { createEconomicsModel } from './pond-economics';
import { InsightCard } from './InsightCard';
import { costliestPondInsight, pondCostLines } from './dashboard-cost';
import { createWholeCostModel, thisMinute } from './whole-cost-report';
import { OwedSummaryCard } from './OwedSummaryCard';
import { useDashboardRecords } from './use-dashboard-records';
import type { WaterAlerts } from './water-alerts';

const FCR_COLUMN = ECONOMICS_HEADERS.indexOf('FCR');

const chartPlaceholder = <div className="h-72 w-full" />;

type ChartName = 'ItemStockChart' | 'PurchaseCostChart' | 'FeedUseChart' | 'SalesChart' | 'FishStockChart' | 'ResultChart';

// All six come from one chunk, fetched once when the first of them is drawn.
function lazyChart<P extends object>(name: ChartName) {
  return deferred(
    () => import('./DashboardCharts'),
    (charts) => charts[name] as unknown as React.ComponentType<P>,
    chartPlaceholder,
  );
}

const ItemStockChart = lazyChart<{ data: DashboardView['itemStock'] }>('ItemStockChart');
const PurchaseCostChart = lazyChart<{ data: DashboardView['purchaseCost'] }>('PurchaseCostChart');
const FeedUseChart = lazyChart<{ data: DashboardView['feedUse'] }>('FeedUseChart');
const SalesChart = lazyChart<{ data: DashboardView['salesByDay'] }>('SalesChart');
const FishStockChart = lazyChart<{ data: DashboardView['fishStock'] }>('FishStockChart');
const ResultChart = lazyChart<{ data: DashboardView['resultByDay'] }>('ResultChart');

interface FigureCard {
  label: string;
  icon: LucideIcon;
  accent: string;
  /** One line, or one per currency for a money figure over several. */
  value: (figures: KeyFigures) => readonly string[];
}

const FIGURE_CARDS: readonly FigureCard[] = [
  { label: 'Items', icon: Package, accent: 'var(--chart-1)', value: (f) => [String(f.items)] },
  { label: 'Total Purchase Cost', icon: ShoppingCart, accent: 'var(--chart-2)', value: (f) => purchaseCostTexts(f) },
  { label: 'Feed Records', icon: Wheat, accent: 'var(--chart-3)', value: (f) => [String(f.feedRecords)] },
  { label: 'Ponds', icon: Waves, accent: 'var(--chart-4)', value: (f) => [String(f.ponds)] },
  { label: 'Remaining Weight (KG)', icon: Scale, accent: 'var(--chart-5)', value: (f) => [groupedAmount(f.remainingWeight)] },
];

/** Re-renders at the next local midnight, so the fourteen days move on while the screen is open. */
function useNewDay(view: DashboardView | null) {
  const [, setDay] = React.useState(0);
  const next = view ? nextDayStart(view.slots) : null;
  React.useEffect(() => {
    if (next === null) return;
    // Timers far in the future fire early on some engines when the machine sleeps; a re-render
    // before midnight just keeps today's slots.
    const timer = window.setTimeout(() => setDay((day) => day + 1), Math.max(1000, next - Date.now() + 1000));
    return () => window.clearTimeout(timer);
  }, [next]);
}

export function DashboardScreen() {
  const { t } = useLanguage();
  const { records, loading } = useDashboardRecords();
  const model = React.useMemo(() => createDashboardModel(), []);
  // Cheap when nothing changed: every step of the model returns its remembered result.
  const view = loading ? null : model.compute(records);
  // The charts follow a step behind: after a write the figures and texts are redrawn first, and
  // the charts in a render React may interrupt for the next write.
  const charts = React.useDeferredValue(view);
  useNewDay(view);
  // One choice for the three money charts; the first currency until the owner picks another.
  const [currency, setCurrency] = React.useState<string | null>(null);
  const money = moneyCharts(charts, currency);
  const choice = charts && charts.inCurrencies.length > 0 && (
    <CurrencyChoice currencies={charts.inCurrencies.map((part) => part.currency)} chosen={money?.currency ?? null} choose={setCurrency} />
  );
  const figuresRef = React.useRef<HTMLDivElement>(null);
  useSharedFit(figuresRef, view?.figures);
  // Marks the figures' first showing with the branch's records, for the desktop start-up benchmark.
  React.useEffect(() => void (view && performance.mark('pondwise:dashboard-figures')), [view !== null]);

  return (
    <div className="flex flex-1 flex-col">
      <PageHeader title="Dashboard" description="Live overview of your fish pond business." />
      <div className="flex flex-col gap-6 p-4 lg:p-6">
        {view ? <WaterAlertsCard alerts={view.water} /> : null}
        {view ? <InsightCard insights={view.insights} /> : <Skeleton className="h-56 w-full rounded-xl" />}

        <div ref={figuresRef} className="grid grid-cols-1 gap-4 sm:grid-cols-2 lg:grid-cols-3 xl:grid-cols-5">
          {FIGURE_CARDS.map((card) => (
            <Card key={card.label} className="flex-row items-center gap-3 px-3 py-4 xl:gap-2.5">
              <div
                className="flex size-12 shrink-0 items-center justify-center rounded-xl"
                style={{ background: `color-mix(in oklch, ${card.accent} 18%, transparent)`, color: card.accent }}
              >
                <card.icon aria-hidden className="size-6" />
              </div>
              <div className="min-w-0 flex-1">
                <p className="text-sm leading-tight text-muted-foreground">{t(card.label)}</p>
                {view ? (
                  // Each shown whole on one line; their size steps down with the others' until all fit.
                  card.value(view.figures).map((line) => (
                    <p key={line} data-fit className="overflow-hidden text-2xl leading-snug font-bold whitespace-nowrap tabular-nums">
                      {line}
                    </p>
                  ))
                ) : (
                  <Skeleton className="mt-1 h-8 w-16" />
                )}
              </div>
            </Card>
          ))}
        </div>

        {view ? <PondFcrCard records={records} heading={t('FCR this month')} /> : null}
        {view ? <PondCostCard records={records} /> : null}
        {view ? <OwedSummaryCard /> : null}

        <div className="grid grid-cols-1 gap-4 lg:grid-cols-2">
          <ChartCard heading={t('Stock vs Used (per item)')}>{charts && <ItemStockChart data={charts.itemStock} />}</ChartCard>
          <ChartCard heading={t('Purchase Cost by Item')} aside={choice}>
            {money && <PurchaseCostChart data={money.purchaseCost} />}
          </ChartCard>
          <ChartCard heading={t('Feed Allocation — Last 14 Days')} wide>
            {charts && <FeedUseChart data={charts.feedUse} />}
          </ChartCard>
          <ChartCard heading={t('Sales Revenue & Quantity — Last 14 Days')} aside={choice} wide>
            {money && <SalesChart data={money.salesByDay} />}
          </ChartCard>
          <ChartCard heading={t('Fish Stock by Product')}>{charts && <FishStockChart data={charts.fishStock} />}</ChartCard>
          <ChartCard
            heading={t('Sales Revenue vs Purchase Expense (14d)')}
            aside={
              view && (
                <span className="ms-auto flex flex-wrap items-baseline justify-end gap-x-3 gap-y-1">
                  {/* Every currency's result at once; the choice picks the one the chart draws. */}
                  {(view.inCurrencies.length > 0 ? view.inCurrencies.map((part) => part.result) : [view.result]).map((result, i) => (
                    <span
                      key={i}
                      className={cn('text-sm font-bold whitespace-nowrap tabular-nums', result.loss ? 'text-destructive' : 'text-success')}
                    >
                      {t(result.word)}: {result.amount}
                    </span>
                  ))}
                  {choice}
                </span>
              )
            }
          >
            {money && <ResultChart data={money.resultByDay} />}
          </ChartCard>
        </div>
      </div>
    </div>
  );
}

/**
 * Each pond's feed conversion ratio over the current month, from the pond economics; a pond whose
 * ratio cannot be given shows a dash that tells why on hover.
 */
function PondFcrCard({ records, heading }: { records: DashboardRecords; heading: string }) {
  const { rows: samplings, loading } = useStoreRows('samplings');
  const model = React.useMemo(createEconomicsModel, []);
  const monthStart = startOfMonth(Date.now()).getTime();
  const ponds = React.useMemo(() => {
    if (loading) return [];
    const rows = model.rows({ ...records, samplings }, { start: monthStart, end: Date.now() }, null);
    return rows.filter((row) => row.kind === 'pond' && row.pondId !== null);
  }, [loading, model, records, samplings, monthStart]);
  if (ponds.length === 0) return null;
  return (
    <Card className="gap-3 px-4 py-4 sm:px-6" aria-label={heading}>
      <h2 className="text-sm font-bold">{heading}</h2>
      <ul className="flex flex-wrap gap-x-6 gap-y-2">
        {ponds.map((pond) => {
          const text = economicsCells(pond)[FCR_COLUMN];
          const why = economicsTitles(pond)[FCR_COLUMN];
          return (
            <li key={pond.pondId} className="flex items-baseline gap-2 text-sm">
              <span className="text-muted-foreground">{pond.pondName}</span>
              <span className="font-bold tabular-nums" title={why}>
                {text}
              </span>
            </li>
          );
        })}
      </ul>
    </Card>
  );
}

/**
 * The series of the money charts: those over all records while they use one currency, else the
 * chosen currency's, or the first one's when the chosen currency is no longer used.
 */
function moneyCharts(view: DashboardView | null, currency: string | null) {
  if (!view) return null;
  if (view.inCurrencies.length === 0) return { currency: null, purchaseCost: view.purchaseCost, salesByDay: view.salesByDay, resultByDay: view.resultByDay };
  return view.inCurrencies.find((part) => part.currency === currency) ?? view.inCurrencies[0];
}

/** Which currency the money charts draw, for records in several: amounts in two never share a chart. */
function CurrencyChoice({ currencies, chosen, choose }: { currencies: readonly string[]; chosen: string | null; choose: (currency: string) => void }) {
  return (
    <span role="group" aria-label="Currency" className="flex gap-1">
      {currencies.map((currency) => (
        <Button
          key={currency}
          variant={currency === chosen ? 'default' : 'outline'}
          size="sm"
          className="h-7 px-2"
          aria-pressed={currency === chosen}
          onClick={() => choose(currency)}
        >
          {currency || '—'}
        </Button>
      ))}
    </span>
  );
}

const COST_CARD = defineMessages({
  title: { id: 'dashboard.cost.title', defaultMessage: 'Profit this month' },
  profit: { id: 'dashboard.cost.profit', defaultMessage: 'Profit' },
  costPerKg: { id: 'dashboard.cost.costPerKg', defaultMessage: 'Cost per kg' },
});

/**
 * Each pond's profit and cost per kilogram over the current month, from the whole cost, and the
 * pond whose kilogram cost the most with its largest cost line; a dash tells why on hover.
 */
function PondCostCard({ records }: { records: DashboardRecords }) {
  const samplings = useStoreRows('samplings');
  const expenses = useStoreRows('expenses');
  const model = React.useMemo(createWholeCostModel, []);
  const monthStart = startOfMonth(Date.now()).getTime();
  const rows = React.useMemo(() => {
    if (samplings.loading || expenses.loading) return [];
    const all = { ...records, samplings: samplings.rows, expenses: expenses.rows };
    const now = thisMinute();
    return model.rows(all, { start: monthStart, end: now }, 'period', now);
  }, [samplings.loading, expenses.loading, model, records, samplings.rows, expenses.rows, monthStart]);
  const { t } = useLanguage();
  const ponds = pondCostLines(rows);
  if (ponds.length === 0) return null;
  return (
    <Card className="gap-3 px-4 py-4 sm:px-6" aria-label={t(COST_CARD.title)}>
      <div className="grid grid-cols-[minmax(0,max-content)_auto_auto] gap-x-6 gap-y-1 text-sm">
        <h2 className="font-bold">{t(COST_CARD.title)}</h2>
        <span className="text-end text-muted-foreground">{t(COST_CARD.profit)}</span>
        <span className="text-end text-muted-foreground">{t(COST_CARD.costPerKg)}</span>
        {ponds.map((pond) => (
          <React.Fragment key={pond.pondId}>
            <span className="truncate text-muted-foreground">{pond.pondName}</span>
            <span className="text-end font-bold whitespace-pre-line tabular-nums" title={pond.profitWhy}>
              {pond.profit}
            </span>
            <span className="text-end font-bold whitespace-pre-line tabular-nums" title={pond.costPerKgWhy}>
              {pond.costPerKg}
            </span>
          </React.Fragment>
        ))}
      </div>
      <p className="text-sm text-muted-foreground">{costliestPondInsight(rows)}</p>
    </Card>
  );
}

/** The ponds whose water needs a look now; nothing at all when every pond is fine. */
function WaterAlertsCard({ alerts }: { alerts: WaterAlerts }) {
  if (!alerts.unsafe.length && !alerts.silent.length) return null;
  return (
    <Card className="gap-2 border-destructive/50 px-4 py-4 sm:px-6" role="region" aria-label="Water alerts">
      <h2 className="flex items-center gap-2 text-sm font-bold text-destructive">
        <DropletsIcon aria-hidden className="size-4" />
        Water alerts
      </h2>
      <ul className="grid gap-1 text-sm">
        {alerts.unsafe.map((alert) => (
          <li key={`unsafe-${alert.pondId}`} data-water-alert="unsafe">
            <span className="font-bold">{alert.pondName}</span>:{' '}
            {alert.problems.map((p) => `${p.parameter.label} ${waterValueText(p.value, p.parameter)} (safe: ${safeRangeText(p.range, p.parameter)})`).join(', ')}
            <span className="text-muted-foreground"> — read {mediumDate(alert.at)} {format(alert.at, 'HH:mm')}</span>
          </li>
        ))}
        {alerts.silent.map(({ pond, lastAt }) => (
          <li key={`silent-${pond.id}`} data-water-alert="silent">
            <span className="font-bold">{pond.name}</span>: no water reading for {SILENT_DAYS} days or more
            <span className="text-muted-foreground"> — {lastAt === null ? 'never read' : `last read ${mediumDate(lastAt)}`}</span>
          </li>
        ))}
      </ul>
    </Card>
  );
}

function ChartCard({ heading, aside, wide, children }: { heading: string; aside?: React.ReactNode; wide?: boolean; children: React.ReactNode }) {
  return (
    <Card className={cn('gap-4 px-4 py-4 sm:px-6', wide && 'lg:col-span-2')}>
      {/* The figure goes below the heading when the two do not fit on one line; neither wraps beside the other. */}
      <div className="flex flex-wrap items-baseline justify-between gap-x-3 gap-y-1">
        <h2 className="text-sm font-bold">{heading}</h2>
        {aside}
      </div>
      {children ?? chartPlaceholder}
    </Card>
  );
}
