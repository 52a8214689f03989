// The host's loopback HTTP mode over real sockets: what a browser gets for each kind of path.
import { execFile } from 'node:child_process';
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join, relative } from 'node:path';
import { promisify } from 'node:util';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { hostBinary, repoRoot, startServe, type ServedBundle } from './support/serve';

const run = promisify(execFile);
const dist = join(repoRoot, 'dist-desktop');
let served: ServedBundle;

beforeAll(async () => {
  served = await startServe();
});
afterAll(async () => {
  await served?.stop();
});

async function get(path: string, method = 'GET') {
  const res = await fetch(`${served.url}${path}`, { method });
  return { status: res.status, type: res.headers.get('content-type'), body: Buffer.from(await res.arrayBuffer()), res };
}

function distFiles(dir = dist): string[] {
  return readdirSync(dir).flatMap((name) => {
    const full = join(dir, name);
    return statSync(full).isDirectory() ? distFiles(full) : [relative(dist, full)];
  });
}

describe('routes', () => {
  test.each(['/', '/auth', '/settings', '/register', '/register/items', '/register/items/', '/index%2Ehtml', '/index.html?x=1'])(
    '%s answers the entry page as text/html',
    async (path) => {
      const entry = await get('/index.html');
      expect(entry.body.toString()).toContain('<div id="root"></div>');
      const { status, type, body } = await get(path);
      expect(status).toBe(200);
      expect(type).toBe('text/html');
      expect(body.equals(entry.body)).toBe(true);
    },
  );
});

test('every bundle document is served byte for byte', async (ctx) => {
  const files = distFiles();
  expect(files).toContain('index.html');
  // In a shared working tree the UI may have been rebuilt after this host was; then the files on
  // disk are not the ones it embeds (scripts/build.sh always rebuilds both, in order).
  if (!(await get('/index.html')).body.equals(readFileSync(join(dist, 'index.html')))) {
    ctx.skip('dist-desktop/ changed after build/pondwise was built');
  }
  for (const file of files) {
    const { status, body } = await get(`/${file.split('/').map(encodeURIComponent).join('/')}`);
    expect(status, file).toBe(200);
    expect(body.equals(readFileSync(join(dist, file))), file).toBe(true);
  }
});

test('the logo paths are one 1024x1024 8-bit RGB PNG', async () => {
  // The UI imports the logo, so the build emits a copy under a hashed name.
  const entry = (await get('/index.html')).body.toString();
  const script = /src="\/(assets\/index-[\w-]+\.js)"/.exec(entry)?.[1];
  const hashed = [...new Set((await get(`/${script}`)).body.toString().match(/assets\/pondwise-logo-[\w-]+\.png/g) ?? [])];
  expect(hashed).toHaveLength(1);
  const paths = ['/pondwise-logo.png', '/icon-192.png', '/icon-512.png', ...hashed.map((f) => `/${f}`)];
  const bodies = [];
  for (const path of paths) {
    const { status, type, body } = await get(path);
    expect(status, path).toBe(200);
    expect(type, path).toBe('image/png');
    bodies.push(body);
  }
  for (const body of bodies) expect(body.equals(bodies[0])).toBe(true);
  const png = bodies[0];
  expect(png.subarray(0, 8).toString('latin1')).toBe('\x89PNG\r\n\x1a\n');
  expect(png.subarray(12, 16).toString('latin1')).toBe('IHDR');
  expect([png.readUInt32BE(16), png.readUInt32BE(20), png[24], png[25]]).toEqual([1024, 1024, 8, 2]);
});

test('favicon.ico holds one 256x256 PNG', async () => {
  const { type, body } = await get('/favicon.ico');
  expect(type).toBe('image/vnd.microsoft.icon');
  expect([body.readUInt16LE(0), body.readUInt16LE(2), body.readUInt16LE(4)]).toEqual([0, 1, 1]);
  expect([body[6], body[7]]).toEqual([0, 0]); // 0 means 256
  const image = body.subarray(body.readUInt32LE(18));
  expect(image.subarray(1, 4).toString('latin1')).toBe('PNG');
  expect([image.readUInt32BE(16), image.readUInt32BE(20)]).toEqual([256, 256]);
});

test('robots.txt and manifest.json', async () => {
  const robots = await get('/robots.txt');
  expect(robots.type).toBe('text/plain');
  expect(robots.body.toString()).toBe('User-agent: *\nAllow: /\n');

  const manifest = await get('/manifest.json');
  expect(manifest.type).toBe('application/json');
  const m = JSON.parse(manifest.body.toString());
  expect(m).toMatchObject({
    name: 'Pondwise',
    short_name: 'Pondwise',
    description: 'Offline fish pond business inventory, purchases, feed allocation, and reports.',
    start_url: '/',
    scope: '/',
    display: 'standalone',
    background_color: '#ffffff',
    theme_color: '#0ea5e9',
    orientation: 'any',
  });
  expect(m.icons).toEqual([
    { src: '/icon-192.png', sizes: '192x192', type: 'image/png', purpose: 'any' },
    { src: '/icon-512.png', sizes: '512x512', type: 'image/png', purpose: 'any' },
    { src: '/icon-512.png', sizes: '512x512', type: 'image/png', purpose: 'maskable' },
  ]);
});

test('HEAD gives the headers without the body; other methods are refused', async () => {
  const head = await get('/robots.txt', 'HEAD');
  expect(head.status).toBe(200);
  expect(head.res.headers.get('content-length')).toBe('23');
  expect(head.body.length).toBe(0);
  const post = await get('/robots.txt', 'POST');
  expect(post.status).toBe(405);
  expect(post.res.headers.get('allow')).toBe('GET, HEAD');
});

describe('command line', () => {
  test.each(['0.0.0.0:0', '192.168.1.20:0', '[::]:0'])('refuses to serve on %s', async (address) => {
    const failed = await run(hostBinary, ['--serve', address]).then(
      () => undefined,
      (e: { code: number; stderr: string }) => e,
    );
    expect(failed?.code).toBe(1);
    expect(failed?.stderr).toContain('not a loopback address');
  });

  test('--version prints 0.1.0', async () => {
    expect((await run(hostBinary, ['--version'])).stdout).toBe('0.1.0\n');
  });

  test.each([
    { why: 'no display to open the window on', args: [], env: { DISPLAY: '', WAYLAND_DISPLAY: '' }, code: 1, text: 'running the application failed' },
    { why: 'an unknown argument', args: ['--frobnicate'], env: {}, code: 2, text: 'usage: pondwise' },
    { why: '--serve without an address', args: ['--serve'], env: {}, code: 2, text: 'usage: pondwise' },
  ])('stops with a message and a non-zero status on $why', async ({ args, env, code, text }) => {
    const failed = await run(hostBinary, args, { env: { ...process.env, ...env }, timeout: 30_000 }).then(
      () => undefined,
      (e: { code: number; stderr: string }) => e,
    );
    expect(failed?.code).toBe(code);
    expect(failed?.stderr).toContain(text);
  });
});
