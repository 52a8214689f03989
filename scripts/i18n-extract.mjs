#!/usr/bin/env node
// Keeps the message catalogues in step with the source: collects every `defineMessages` call of
// ui/ into ui/i18n/catalogues/en.json, drops from the other languages the messages the source no
// longer has and orders them like English. Missing translations are listed, not invented: the
// catalogue test fails until a translator has written them.
import { execFileSync } from 'node:child_process';
import { readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';

const root = fileURLToPath(new URL('..', import.meta.url));
const dir = `${root}ui/i18n/catalogues`;

export function extractSource() {
  const out = execFileSync(
    `${root}node_modules/.bin/formatjs`,
    ['extract', 'ui/**/*.{ts,tsx}', '--ignore', 'ui/**/*.test.{ts,tsx}', '--throws'],
    { cwd: root, encoding: 'utf8' },
  );
  return JSON.parse(out);
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const english = extractSource();
  writeFileSync(`${dir}/en.json`, `${JSON.stringify(english, null, 2)}\n`);
  for (const file of readdirSync(dir).filter((f) => f.endsWith('.json') && f !== 'en.json')) {
    const table = JSON.parse(readFileSync(`${dir}/${file}`, 'utf8'));
    const kept = {};
    const missing = [];
    for (const id of Object.keys(english)) {
      if (Object.hasOwn(table, id)) kept[id] = table[id];
      else missing.push(id);
    }
    const dropped = Object.keys(table).filter((id) => !Object.hasOwn(english, id));
    writeFileSync(`${dir}/${file}`, `${JSON.stringify(kept, null, 2)}\n`);
    if (missing.length || dropped.length) {
      console.log(`${file}: ${missing.length} to translate${missing.length ? ` (${missing.slice(0, 5).join(', ')}${missing.length > 5 ? ', …' : ''})` : ''}, ${dropped.length} dropped`);
    }
  }
  console.log(`${Object.keys(english).length} messages`);
}
