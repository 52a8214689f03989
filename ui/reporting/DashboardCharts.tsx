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
  type PieLabelRenderProps,
} from 'recharts';
import { groupedAmount, plainFigure } from '@/data/number-format';
import { axisFigure } from './dashboard-figures';
import { placePieLabels, type PieLabel } from './pie-labels';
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

/** The pie's share of the drawing area's half height; the rest is room for the labels beside it. */
const PIE_RADIUS = 0.62;
// A row per label: the 12 px text's whole box, ascent to descent, and a little air.
const PIE_LABEL_LINE = 18;

/**
 * The slice labels of one pie, placed all together (pie-labels.ts) the first time the chart asks
 * for one at a given size, so no label covers another or the legend below.
 */
function usePieLabels(values: readonly number[]) {
  const placed = React.useRef<{ key: string; values: readonly number[]; labels: (PieLabel | null)[] } | null>(null);
  return React.useCallback(
    (props: PieLabelRenderProps) => {
      const cx = Number(props.cx);
      const cy = Number(props.cy);
      const outerRadius = Number(props.outerRadius);
      const key = `${cx} ${cy} ${outerRadius}`;
      if (placed.current?.key !== key || placed.current.values !== values) {
        const half = outerRadius / PIE_RADIUS;
        placed.current = { key, values, labels: placePieLabels(values, { cx, cy, outerRadius, top: cy - half, bottom: cy + half }, PIE_LABEL_LINE) };
      }
      const label = placed.current.labels[props.index ?? -1];
      if (!label) return null;
      const colour = typeof props.fill === 'string' ? props.fill : 'var(--muted-foreground)';
      return (
        <g className="recharts-pie-label">
          <polyline points={`${label.fromX},${label.fromY} ${label.x},${label.y}`} fill="none" stroke={colour} />
          <text className="recharts-pie-label-text" x={label.x} y={label.y} textAnchor={label.anchor} dominantBaseline="central" fontSize={12} fill={colour}>
            {plainFigure(Number(props.value ?? 0))}
          </text>
        </g>
      );
    },
    [values],
  );
}

export const PurchaseCostChart = React.memo(function PurchaseCostChart({ data }: { data: readonly CostPoint[] }) {
  const values = React.useMemo(() => data.map((point) => point.value), [data]);
  const label = usePieLabels(values);
  return (
    <Frame>
      <PieChart>
        <Tooltip {...tooltip} />
        <Legend itemSorter={null} />
        <Pie
          data={data as CostPoint[]}
          dataKey="value"
          nameKey="name"
          outerRadius={`${PIE_RADIUS * 100}%`}
          label={label}
          labelLine={false}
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
