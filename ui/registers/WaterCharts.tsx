// One chart per water figure of a pond, its safe band shaded. Loaded on its own when the pond's
// water is first opened, so the charting library stays out of the register's first paint. Each
// chart gets its series ready-made (water.ts) and is drawn without animation.

import { CartesianGrid, Line, LineChart, ReferenceArea, ResponsiveContainer, Tooltip, XAxis, YAxis } from 'recharts';
import { mediumDateTime, shortDay } from '@/data/date-format';
import type { SafeRange } from '@/data/records';
import { waterValueText, type WaterParameterInfo, type WaterPoint } from '@/data/water';
import { useLanguage } from '@/i18n/LanguageProvider';
import { defineMessages } from '@/i18n/messages';
import { parameterHeading, parameterName, safeRangeWords } from './water-texts';

const m = defineMessages({
  chart: { id: 'reg.water.chart', defaultMessage: '{name} chart' },
  safe: { id: 'reg.water.safe', defaultMessage: 'Safe: {range}' },
});

export interface WaterChartSeries {
  parameter: WaterParameterInfo;
  points: readonly WaterPoint[];
  range: SafeRange;
}

const axis = { stroke: 'var(--muted-foreground)', tick: { fontSize: 11, fill: 'var(--muted-foreground)' } } as const;
const tooltipStyle = { background: 'var(--popover)', color: 'var(--popover-foreground)', border: '1px solid var(--border)', borderRadius: 8 } as const;

function WaterChart({ parameter, points, range }: WaterChartSeries) {
  const { t } = useLanguage();
  const name = parameterName(parameter.key);
  // The band is drawn to the edge of what the axis shows: an open side reaches past the figures.
  const values = points.map((p) => p.value);
  const low = Math.min(...values, range.min ?? Infinity, range.max ?? Infinity);
  const high = Math.max(...values, range.min ?? -Infinity, range.max ?? -Infinity);
  const pad = (high - low) * 0.1 || 1;
  const domain: [number, number] = [Math.floor((low - pad) * 10) / 10, Math.ceil((high + pad) * 10) / 10];
  return (
    <figure className="grid gap-1" aria-label={t(m.chart, { name })} data-water-chart={parameter.key}>
      <figcaption className="flex items-baseline justify-between gap-2 text-sm">
        <span className="font-medium">
          {parameterHeading(parameter)}
        </span>
        <span className="text-xs text-muted-foreground">{t(m.safe, { range: safeRangeWords(range, parameter) })}</span>
      </figcaption>
      <div className="h-40 w-full">
        <ResponsiveContainer width="100%" height="100%">
          <LineChart data={points as WaterPoint[]} margin={{ top: 6, right: 8, bottom: 0, left: 0 }}>
            <CartesianGrid strokeDasharray="3 3" stroke="var(--border)" />
            <ReferenceArea y1={range.min ?? domain[0]} y2={range.max ?? domain[1]} fill="var(--chart-2)" fillOpacity={0.15} ifOverflow="hidden" />
            <XAxis dataKey="at" type="number" scale="time" domain={['dataMin', 'dataMax']} tickFormatter={(at: number) => shortDay(at)} {...axis} />
            <YAxis domain={domain} width={40} {...axis} />
            <Tooltip
              contentStyle={tooltipStyle}
              labelFormatter={(at) => mediumDateTime(Number(at))}
              formatter={(value) => [waterValueText(Number(value), parameter), name]}
            />
            <Line type="monotone" dataKey="value" stroke="var(--chart-1)" strokeWidth={2} dot={points.length <= 60 ? { r: 2.5 } : false} isAnimationActive={false} />
          </LineChart>
        </ResponsiveContainer>
      </div>
    </figure>
  );
}

export function WaterCharts({ series }: { series: readonly WaterChartSeries[] }) {
  return (
    <div className="grid gap-4 sm:grid-cols-2">
      {series.map((s) => (
        <WaterChart key={s.parameter.key} {...s} />
      ))}
    </div>
  );
}
