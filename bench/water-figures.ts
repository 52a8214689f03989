// The water figures at the large scale plus 100,000 water readings: the dashboard's water alerts
// (each pond's newest reading against the safe ranges, and the ponds silent a week) against the
// compute floor (a plain loop summing one figure over the same readings), and one pond's chart
// series for the pond view (every figure of its readings in time order) against the read floor of
// what it draws (a plain loop picking that pond's readings). Prints one line per benchmark with the
// 1-minute load average beside it; the best-run ratios are never used for the verdict.

import { loadavg } from 'node:os';
import { generateBranch, seededRandom } from './generator';
import type { WaterReading } from '../ui/data/records';
import { WATER_PARAMETERS, waterSeriesOf } from '../ui/data/water';
import { waterAlerts } from '../ui/reporting/water-alerts';

const RUNS = 31;
const READINGS = 100_000;
const DAY = 86_400_000;

const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)]!;

let sink = 0;
function time(work: () => number): number {
  const started = performance.now();
  sink += work();
  return performance.now() - started;
}

const { ponds } = generateBranch('large', 1);
const random = seededRandom(31);
const now = Date.now();
// Readings spread over five years, a few a week per pond, now and then out of range.
const readings: WaterReading[] = Array.from({ length: READINGS }, (_, i) => {
  const pond = ponds[Math.floor(random() * ponds.length)]!;
  return {
    id: i + 1,
    pondId: pond.id,
    pondName: pond.name,
    temperature: 24 + random() * 8,
    oxygen: 2 + random() * 6,
    ph: 6 + random() * 3.5,
    ammonia: random() * 1.5,
    note: '',
    createdAt: now - Math.floor(random() * 5 * 365 * DAY),
  };
}).sort((a, b) => a.id - b.id);

function alertsFloor(): number {
  let sum = 0;
  for (let i = 0; i < readings.length; i++) sum += readings[i]!.oxygen ?? 0;
  return sum;
}
const alerts = () => {
  const found = waterAlerts(ponds, readings, [], now);
  return found.unsafe.length + found.silent.length;
};

const pondId = ponds[0]!.id;
function seriesFloor(): number {
  let sum = 0;
  for (let i = 0; i < readings.length; i++) if (readings[i]!.pondId === pondId) sum += readings[i]!.createdAt;
  return sum;
}
const keys = WATER_PARAMETERS.map((p) => p.key);
const series = () => {
  const own = readings.filter((r) => r.pondId === pondId);
  return waterSeriesOf(own, keys).reduce((n, points) => n + points.length, 0);
};

function bench(name: string, work: () => number, floor: () => number, goal: number) {
  for (let i = 0; i < 5; i++) sink += work() + floor();
  const floorTimes: number[] = [];
  const workTimes: number[] = [];
  for (let i = 0; i < RUNS; i++) {
    floorTimes.push(time(floor));
    workTimes.push(time(work));
  }
  const m = median(workTimes);
  const f = median(floorTimes);
  console.log(
    `${name}  large + ${READINGS} readings (${ponds.length} ponds)  median ${m.toFixed(2)} ms  floor ${f.toFixed(2)} ms  ratio ${(m / f).toFixed(2)}  ` +
      `goal (≤${goal}×) ${m / f <= goal ? 'held' : 'NOT held'}  (best-run ratio ${(Math.min(...workTimes) / Math.min(...floorTimes)).toFixed(2)})  load ${loadavg()[0]!.toFixed(2)}`,
  );
}

bench('water-alerts', alerts, alertsFloor, 3);
bench('water-chart-series', series, seriesFloor, 1.5);
if (sink === 42) console.log('');
