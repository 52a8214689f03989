// The six dashboard charts. Loaded on its own, after the figures are on screen, so the charting
// library stays out of the first paint. Each chart gets its series ready-made and redraws only
// when that series changed; long series are drawn without animation.

import * as React from 'react';
import {
  Bar,
  BarChart,
  CartesianGrid,
  Cell,
  Legend,
  Line,
  LineChart,
  Pie,
  PieChart,
  ResponsiveContainer,
  Tooltip,
  XAxis,
  YAxis,
} from 'recharts';
import { groupedAmount, plainFigure } from '@/data/number-format';
import { axisFigure } from './dashboard-figures';
import type { CostPoint, FeedUsePoint, FishStockPoint, ItemStockPoint, ResultPoint, SalesPoint } from './dashboard-figures';

/** Series longer than this are drawn at once: animating hundreds of bars makes the page stutter. */
const ANIMATE_UP_TO = 40;

const color = (n: number) => `var(--chart-${n})`;
const axis = { stroke: 'var(--muted-foreground)', tick: { fontSize: 12, fill: 'var(--muted-foreground)' } } as const;
/** A value axis as wide as its longest label, which is short: large values read "1.2B" (axisFigure). */
const valueAxis = { ...axis, width: 'auto', tickFormatter: (value: number) => axisFigure(value) } as const;
const fullValue = (value: unknown) => (typeof value === 'number' ? groupedAmount(value) : String(value));
const tooltip = {
  contentStyle: { background: 'var(--popover)', color: 'var(--popover-foreground)', border: '1px solid var(--border)', borderRadius: 8 },
  formatter: fullValue,
} as const;
const TOP_ROUNDED: [number, number, number, number] = [4, 4, 0, 0];
// Lines are drawn at once: an animated line redraws from its left end after every write.
const line = { type: 'monotone', strokeWidth: 2, dot: { r: 3 }, isAnimationActive: false } as const;

function Frame({ children }: { children: React.ReactElement }) {
  return (
    <div className="h-72 w-full">
      <ResponsiveContainer width="100%" height="100%">
        {children}
      </ResponsiveContainer>
    </div>
  );
}

/** Room at the top for the highest tick's label, and little elsewhere: the axes take what their labels need. */
const CHART_MARGIN = { top: 8, right: 4, bottom: 0, left: 0 };

const Grid = () => <CartesianGrid strokeDasharray="3 3" stroke="var(--border)" />;

interface BarSeries {
  key: string;
  colour: number;
  name?: string;
}

/** A grouped bar chart: one group per entry, one bar per series, in series order. */
function GroupedBars<T extends object>({ data, category, series }: { data: readonly T[]; category: string; series: readonly BarSeries[] }) {
  const animate = data.length <= ANIMATE_UP_TO;
  return (
    <Frame>
      {/* Small gaps: fourteen days of three bars each still get bars a few pixels wide at 1280 px. */}
      <BarChart data={data as T[]} barGap={1} barCategoryGap="12%" margin={CHART_MARGIN}>
        {Grid()}
        <XAxis dataKey={category} {...axis} />
        <YAxis {...valueAxis} />
        <Tooltip {...tooltip} />
        <Legend itemSorter={null} />
        {series.map((bar) => (
          <Bar key={bar.key} dataKey={bar.key} name={bar.name ?? bar.key} fill={color(bar.colour)} radius={TOP_ROUNDED} isAnimationActive={animate} />
        ))}
      </BarChart>
    </Frame>
  );
}

const ITEM_STOCK_SERIES: readonly BarSeries[] = [
  { key: 'purchased', colour: 1 },
  { key: 'used', colour: 4 },
  { key: 'remaining', colour: 3 },
];
const FISH_STOCK_SERIES: readonly BarSeries[] = [
  { key: 'sold', colour: 2 },
  { key: 'dead', colour: 5 },
  { key: 'remaining', colour: 3 },
];
const RESULT_SERIES: readonly BarSeries[] = [
  { key: 'revenue', colour: 2, name: 'Revenue' },
  { key: 'expense', colour: 5, name: 'Expense' },
  { key: 'profit', colour: 3, name: 'Profit' },
];

export const ItemStockChart = React.memo(function ItemStockChart({ data }: { data: readonly ItemStockPoint[] }) {
  return <GroupedBars data={data} category="name" series={ITEM_STOCK_SERIES} />;
});

export const PurchaseCostChart = React.memo(function PurchaseCostChart({ data }: { data: readonly CostPoint[] }) {
  return (
    <Frame>
      <PieChart>
        <Tooltip {...tooltip} />
        <Legend itemSorter={null} />
        <Pie
          data={data as CostPoint[]}
          dataKey="value"
          nameKey="name"
          outerRadius={90}
          label={({ value }: { value?: number }) => plainFigure(value ?? 0)}
          labelLine
          // The slice labels only appear once an animation has ended; drawn at once, they are always there.
          isAnimationActive={false}
        >
          {data.map((entry, i) => (
            <Cell key={i} fill={color((i % 5) + 1)} name={entry.name} />
          ))}
        </Pie>
      </PieChart>
    </Frame>
  );
});

export const FeedUseChart = React.memo(function FeedUseChart({ data }: { data: readonly FeedUsePoint[] }) {
  return (
    <Frame>
      <LineChart data={data as FeedUsePoint[]}>
        {Grid()}
        <XAxis dataKey="day" {...axis} />
        <YAxis {...valueAxis} />
        <Tooltip {...tooltip} />
        <Line dataKey="used" stroke={color(2)} {...line} />
      </LineChart>
    </Frame>
  );
});

export const SalesChart = React.memo(function SalesChart({ data }: { data: readonly SalesPoint[] }) {
  return (
    <Frame>
      <LineChart data={data as SalesPoint[]}>
        {Grid()}
        <XAxis dataKey="day" {...axis} />
        <YAxis yAxisId="left" {...valueAxis} />
        <YAxis yAxisId="right" orientation="right" {...valueAxis} />
        <Tooltip {...tooltip} />
        <Legend itemSorter={null} />
        <Line yAxisId="left" dataKey="revenue" stroke={color(2)} {...line} />
        <Line yAxisId="right" dataKey="qty" stroke={color(4)} {...line} />
      </LineChart>
    </Frame>
  );
});

export const FishStockChart = React.memo(function FishStockChart({ data }: { data: readonly FishStockPoint[] }) {
  return <GroupedBars data={data} category="name" series={FISH_STOCK_SERIES} />;
});

export const ResultChart = React.memo(function ResultChart({ data }: { data: readonly ResultPoint[] }) {
  return <GroupedBars data={data} category="day" series={RESULT_SERIES} />;
});
