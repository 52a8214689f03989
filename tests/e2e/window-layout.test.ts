// The real desktop window at its first-run 800×600 and at 1280×800, in English and in Arabic
// (right to left): the dashboard, the sales list and the reports fit the window without a sideways
// scroll, and each is kept as a PNG of the window as the X server shows it (build/e2e-screenshots).
import { mkdir } from 'node:fs/promises';
import { join } from 'node:path';
import { beforeAll, expect, test } from 'vitest';
import { repoRoot } from './support/serve';
import { grabWindow, hostPidsWith, hostWindow, openAsStaff, sizeWindow } from './support/window';
import { useWindow } from './support/window-harness';

const owner = `window-layout-${Date.now()}`;
const database = `FishPondDB_${owner}_1`;
const desktop = useWindow('window-layout');
const screenshots = join(repoRoot, 'build', 'e2e-screenshots');

const DAY = 86_400_000;

/** A small farm whose customer, product and pond carry Arabic names beside Latin ones. */
function farm(now: number): [string, object[]][] {
  const line = { itemName: 'Floating Catfish Grower Feed 6mm', unit: 'Kg', weight: 15, vendorId: 1, vendorName: 'Delta Hatchery and Feed Mills' };
  const sale = (salesId: string, customerName: string, quantitySold: number, daysAgo: number) => ({
    salesId, customerId: 1, customerName, pondId: 1, pondName: 'حوض الشمال', productId: 1, productName: 'بلطي نيلي',
    quantitySold, salesPrice: 4_750.5, currency: 'NGN', createdAt: now - daysAgo * DAY,
  });
  return [
    ['items', [{ name: line.itemName, weight: 15, unit: 'Kg', createdAt: now }]],
    ['ponds', [{ name: 'حوض الشمال', length: 40, width: 20, unit: 'Feet', createdAt: now }]],
    ['purchases', [
      { ...line, invoiceNumber: 'INV-2026-0104', itemId: 1, currency: 'NGN', cost: 187_500.75, quantity: 1_250, sumCost: 187_500.75 * 1_250, sumWeight: 18_750, createdAt: now - 3 * DAY },
      { ...line, invoiceNumber: 'INV-2026-0105', itemId: 1, currency: 'USD', cost: 420, quantity: 3, sumCost: 1_260, sumWeight: 45, createdAt: now - DAY },
    ]],
    ['feed', [{ itemId: 1, itemName: line.itemName, unit: 'Kg', quantityUsed: 1_137.25, pondId: 1, pondName: 'حوض الشمال', createdAt: now }]],
    ['customers', [{ name: 'محمد علي السلام', address: '27 Harbour View Close', phone: '8098765432', email: 'm.salam@example.test', createdAt: now }]],
    ['products', [{ name: 'بلطي نيلي', quantity: 250_000, pondId: 1, pondName: 'حوض الشمال', createdAt: now }]],
    ['sales', [sale('SALE-2026-00417', 'محمد علي السلام', 12_500, 1), sale('SALE-2026-00418', 'Chukwuemeka Okonkwo-Adeyemi', 800, 0)]],
  ];
}

/** In the page: whether the screen has drawn what it shows once its records are read. */
const READY: Record<string, string> = {
  '/': `document.querySelectorAll('svg.recharts-surface').length >= 6`,
  '/sales': `document.querySelector('main tbody td')`,
  '/report': `document.querySelector('main [role=tab]') && document.querySelector('main tbody td')`,
};

let window = '';

beforeAll(async () => {
  await mkdir(screenshots, { recursive: true });
  const session = await desktop.open();
  await openAsStaff(session, owner, 'ola', '/');
  await desktop.until(`document.querySelector('h1')`, 'the dashboard');
  for (const [store, records] of farm(Date.now())) await desktop.putRecords(database, store, records);
  window = hostWindow(desktop.display, hostPidsWith(join(desktop.root, 'data'))[0]);
}, 180_000);

test.each(
  (['en', 'ar'] as const).flatMap((language) =>
    ([[800, 600], [1280, 800]] as const).flatMap(([width, height]) => Object.keys(READY).map((path) => [language, width, height, path] as const)),
  ),
)('in %s at %d×%d, %s fits the window without a sideways scroll', async (language, width, height, path) => {
  const session = desktop.session;
  sizeWindow(desktop.display, window, width, height);
  await session.run(`localStorage.setItem('fp.language', args[0]);`, language);
  await session.navigate(`pondwise://localhost${path}`);
  await desktop.until(`document.documentElement.lang === '${language}' && (${READY[path]})`, `${path} in ${language}`);
  // The tables settle on their columns within a few frames: a page that stays wider fails here.
  await desktop.until(`window.innerWidth === ${width} && document.documentElement.scrollWidth === ${width}`, `${path} to fit ${width} px`);
  const view = await session.run<{ inner: number; scroll: number; dir: string }>(
    `return { inner: window.innerWidth, scroll: document.documentElement.scrollWidth, dir: document.documentElement.dir };`,
  );
  // What the page drew after the resize reaches the window's pixels a frame or two later.
  await session.run(`await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(() => requestAnimationFrame(done))));`);
  grabWindow(desktop.display, window, join(screenshots, `window-${language}${path === '/' ? '-dashboard' : path.replace('/', '-')}-${width}x${height}.png`));
  expect(view).toEqual({ inner: width, scroll: width, dir: language === 'ar' ? 'rtl' : 'ltr' });
}, 120_000);
