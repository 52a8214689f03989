#!/usr/bin/env node
// Draws the Pondwise mark (a fish over water in the theme colour) and writes every image the
// bundle and the Windows build need. The drawing is a function of normalised coordinates, so each
// size is rendered directly (with supersampling) instead of being scaled down from the logo.
// Run: node scripts/make-icons.mjs   (outputs are committed; rerun only when the mark changes)
import { deflateSync } from 'node:zlib';
import { writeFileSync, mkdirSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = join(dirname(fileURLToPath(import.meta.url)), '..');
const THEME = [0x0e, 0xa5, 0xe9];
const WHITE = [0xff, 0xff, 0xff];

// Returns [r, g, b, a] for one point of the unit square (u to the right, v downwards).
function mark(u, v) {
  const dx = u - 0.5, dy = v - 0.5;
  if (dx * dx + dy * dy > 0.44 * 0.44) return [...WHITE, 0];
  const fish = (() => {
    const ex = (u - 0.45) / 0.21, ey = (v - 0.42) / 0.12;
    if (ex * ex + ey * ey <= 1) {
      const eyeX = u - 0.33, eyeY = v - 0.40;
      return eyeX * eyeX + eyeY * eyeY > 0.022 * 0.022;
    }
    // Tail: a triangle whose point touches the body's right end.
    if (u >= 0.63 && u <= 0.77) {
      const half = (u - 0.63) * (0.10 / 0.14);
      return Math.abs(v - 0.42) <= half;
    }
    return false;
  })();
  const wave = (centre) => Math.abs(v - (centre + 0.018 * Math.sin(u * Math.PI * 6))) < 0.02;
  if (fish || wave(0.64) || wave(0.74)) return [...WHITE, 255];
  return [...THEME, 255];
}

function render(size, alpha, samples = 4) {
  const channels = alpha ? 4 : 3;
  const pixels = Buffer.alloc(size * size * channels);
  for (let y = 0; y < size; y++) {
    for (let x = 0; x < size; x++) {
      const acc = [0, 0, 0, 0];
      for (let sy = 0; sy < samples; sy++) {
        for (let sx = 0; sx < samples; sx++) {
          const c = mark((x + (sx + 0.5) / samples) / size, (y + (sy + 0.5) / samples) / size);
          // Premultiply so that transparent samples do not darken edges.
          for (let i = 0; i < 3; i++) acc[i] += alpha ? (c[i] * c[3]) / 255 : c[3] ? c[i] : 255;
          acc[3] += c[3];
        }
      }
      const n = samples * samples;
      const a = acc[3] / n;
      const o = (y * size + x) * channels;
      for (let i = 0; i < 3; i++) {
        const v = alpha ? (a > 0 ? (acc[i] / n) * (255 / a) : 0) : acc[i] / n;
        pixels[o + i] = Math.max(0, Math.min(255, Math.round(v)));
      }
      if (alpha) pixels[o + 3] = Math.round(a);
    }
  }
  return encodePng(size, size, pixels, alpha);
}

const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(buf) {
  let c = 0xffffffff;
  for (const b of buf) c = CRC_TABLE[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}
function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'ascii');
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, crc]);
}
function encodePng(width, height, pixels, alpha) {
  const channels = alpha ? 4 : 3;
  const rows = Buffer.alloc((width * channels + 1) * height);
  for (let y = 0; y < height; y++) {
    rows[y * (width * channels + 1)] = 0; // filter: none
    pixels.copy(rows, y * (width * channels + 1) + 1, y * width * channels, (y + 1) * width * channels);
  }
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(width, 0);
  ihdr.writeUInt32BE(height, 4);
  ihdr[8] = 8; // bit depth
  ihdr[9] = alpha ? 6 : 2; // RGBA or RGB
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', ihdr),
    chunk('IDAT', deflateSync(rows, { level: 9 })),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

// An icon file whose images are all PNG-compressed 32-bit images, in the order given.
function encodeIco(images) {
  const header = Buffer.alloc(6 + 16 * images.length);
  header.writeUInt16LE(0, 0);
  header.writeUInt16LE(1, 2); // type: icon
  header.writeUInt16LE(images.length, 4);
  let offset = header.length;
  images.forEach(({ size, png }, i) => {
    const e = 6 + 16 * i;
    header[e] = size >= 256 ? 0 : size;
    header[e + 1] = size >= 256 ? 0 : size;
    header.writeUInt16LE(1, e + 4); // planes
    header.writeUInt16LE(32, e + 6); // bits per pixel
    header.writeUInt32LE(png.length, e + 8);
    header.writeUInt32LE(offset, e + 12);
    offset += png.length;
  });
  return Buffer.concat([header, ...images.map((i) => i.png)]);
}

function encodeIcns(entries) {
  const parts = entries.map(({ type, png }) => {
    const head = Buffer.alloc(8);
    head.write(type, 0, 'ascii');
    head.writeUInt32BE(png.length + 8, 4);
    return Buffer.concat([head, png]);
  });
  const head = Buffer.alloc(8);
  head.write('icns', 0, 'ascii');
  head.writeUInt32BE(8 + parts.reduce((n, p) => n + p.length, 0), 4);
  return Buffer.concat([head, ...parts]);
}

function write(path, bytes) {
  const full = join(root, path);
  mkdirSync(dirname(full), { recursive: true });
  writeFileSync(full, bytes);
  console.log(`${path} (${bytes.length} bytes)`);
}

const logo = render(1024, false, 2);
for (const p of ['ui/assets/pondwise-logo.png', 'ui/public/pondwise-logo.png', 'ui/public/icon-192.png', 'ui/public/icon-512.png']) {
  write(p, logo);
}
const rgba = new Map([16, 24, 32, 48, 64, 128, 256, 512, 1024].map((s) => [s, render(s, true, s >= 512 ? 2 : 4)]));
write('ui/public/favicon.ico', encodeIco([{ size: 256, png: rgba.get(256) }]));
const six = [32, 16, 24, 48, 64, 256].map((size) => ({ size, png: rgba.get(size) }));
write('host/windows/icons/icon.ico', encodeIco(six));
write('host/windows/icons/32x32.png', rgba.get(32));
write('host/windows/icons/128x128.png', rgba.get(128));
write('host/windows/icons/128x128@2x.png', rgba.get(256));
write('host/windows/icons/icon.icns', encodeIcns([
  { type: 'ic07', png: rgba.get(128) },
  { type: 'ic08', png: rgba.get(256) },
  { type: 'ic09', png: rgba.get(512) },
  { type: 'ic10', png: rgba.get(1024) },
]));
