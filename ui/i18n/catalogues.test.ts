import { readFileSync } from 'node:fs';
import { describe, expect, it } from 'vitest';
import { parse, TYPE, type MessageFormatElement } from '@formatjs/icu-messageformat-parser';
import { LANGUAGES } from './languages';
import { LABELS } from './labels';
// @ts-expect-error: a plain script of the extraction command, without types
import { extractSource } from '../../scripts/i18n-extract.mjs';

type Entries = Record<string, string>;

function read(code: string): Entries {
  const raw = JSON.parse(readFileSync(new URL(`./catalogues/${code}.json`, import.meta.url), 'utf8')) as Record<string, string | { defaultMessage: string }>;
  return Object.fromEntries(Object.entries(raw).map(([id, v]) => [id, typeof v === 'string' ? v : v.defaultMessage]));
}

const english = read('en');
const others = LANGUAGES.map((l) => l.code).filter((code) => code !== 'en');

/**
 * What a message asks of the code that fills it: each placeholder with its kind, and for a select
 * its choices (a plural's categories are the language's own, so only its name and kind count).
 */
function signature(elements: MessageFormatElement[], into = new Set<string>()): Set<string> {
  for (const e of elements) {
    if (e.type === TYPE.argument || e.type === TYPE.number || e.type === TYPE.date || e.type === TYPE.time) into.add(`${e.value}:${TYPE[e.type]}`);
    if (e.type === TYPE.plural) into.add(`${e.value}:${e.pluralType === 'ordinal' ? 'selectordinal' : 'plural'}`);
    if (e.type === TYPE.select) into.add(`${e.value}:select(${Object.keys(e.options).sort().join('|')})`);
    if (e.type === TYPE.plural || e.type === TYPE.select) for (const option of Object.values(e.options)) signature(option.value, into);
  }
  return into;
}

function plurals(elements: MessageFormatElement[]): Array<{ name: string; keys: string[] }> {
  return elements.flatMap((e) =>
    e.type === TYPE.plural || e.type === TYPE.select
      ? [...(e.type === TYPE.plural ? [{ name: e.value, keys: Object.keys(e.options) }] : []), ...Object.values(e.options).flatMap((o) => plurals(o.value))]
      : [],
  );
}

describe('message catalogues', () => {
  it('hold in English exactly the messages of the source (run `npm run i18n:extract` after changing texts)', () => {
    expect(read('en')).toEqual(Object.fromEntries(Object.entries(extractSource() as Record<string, { defaultMessage: string }>).map(([id, v]) => [id, v.defaultMessage])));
  });

  it.each(others)('%s has every English message and no other', (code) => {
    const table = read(code);
    const missing = Object.keys(english).filter((id) => !Object.hasOwn(table, id) || table[id]!.trim() === '');
    const stale = Object.keys(table).filter((id) => !Object.hasOwn(english, id));
    expect({ missing, stale }).toEqual({ missing: [], stale: [] });
  });

  it.each(others)('%s fills the same placeholders, plurals and choices as English', (code) => {
    const table = read(code);
    const differing: string[] = [];
    for (const [id, text] of Object.entries(table)) {
      if (!Object.hasOwn(english, id)) continue;
      const mine = parse(text, { ignoreTag: true, requiresOtherClause: true });
      const theirs = parse(english[id]!, { ignoreTag: true });
      if ([...signature(mine)].sort().join() !== [...signature(theirs)].sort().join()) differing.push(`${id}: ${text}`);
      for (const plural of plurals(mine)) {
        const allowed = new Set(new Intl.PluralRules(code).resolvedOptions().pluralCategories);
        const wrong = plural.keys.filter((k) => !k.startsWith('=') && !allowed.has(k as Intl.LDMLPluralRule));
        if (wrong.length) differing.push(`${id}: ${plural.name} has no ${wrong.join(', ')} in ${code}`);
      }
    }
    expect(differing).toEqual([]);
  });

  it('keep the shared labels of every language as they were translated', () => {
    //     Dashboard, Register, Purchase, Feed Allocation, Sales, Report, Settings, Menu, Sign out, Branches, Items, Ponds
    const fixed: Record<string, string[]> = {
      zh: ['仪表板', '注册', '采购', '饲料分配', '销售', '报告', '设置', '菜单', '登出', '分店', '项目', '鱼塘'],
      es: ['Panel', 'Registro', 'Compras', 'Asignación de alimento', 'Ventas', 'Informe', 'Ajustes', 'Menú', 'Cerrar sesión', 'Sucursales', 'Artículos', 'Estanques'],
      fr: ['Tableau de bord', 'Registre', 'Achat', "Allocation d'aliment", 'Ventes', 'Rapport', 'Paramètres', 'Menu', 'Se déconnecter', 'Succursales', 'Articles', 'Étangs'],
      ar: ['لوحة التحكم', 'تسجيل', 'شراء', 'توزيع العلف', 'المبيعات', 'تقرير', 'الإعدادات', 'القائمة', 'تسجيل الخروج', 'الفروع', 'العناصر', 'البرك'],
      de: ['Übersicht', 'Register', 'Einkauf', 'Futterzuteilung', 'Verkauf', 'Bericht', 'Einstellungen', 'Menü', 'Abmelden', 'Filialen', 'Artikel', 'Teiche'],
      pt: ['Painel', 'Registo', 'Compras', 'Alocação de ração', 'Vendas', 'Relatório', 'Configurações', 'Menu', 'Sair', 'Filiais', 'Itens', 'Tanques'],
      ru: ['Панель', 'Реестр', 'Закупки', 'Распределение корма', 'Продажи', 'Отчёт', 'Настройки', 'Меню', 'Выйти', 'Филиалы', 'Позиции', 'Пруды'],
      it: ['Cruscotto', 'Registro', 'Acquisti', 'Allocazione mangime', 'Vendite', 'Rapporto', 'Impostazioni', 'Menu', 'Esci', 'Filiali', 'Articoli', 'Stagni'],
      ja: ['ダッシュボード', '登録', '購入', '飼料配分', '販売', 'レポート', '設定', 'メニュー', 'サインアウト', '支店', '項目', '養殖池'],
      hi: ['डैशबोर्ड', 'रजिस्टर', 'खरीद', 'चारा आवंटन', 'बिक्री', 'रिपोर्ट', 'सेटिंग्स', 'मेनू', 'साइन आउट', 'शाखाएँ', 'वस्तुएँ', 'तालाब'],
      ur: ['ڈیش بورڈ', 'رجسٹر', 'خریداری', 'خوراک تقسیم', 'فروخت', 'رپورٹ', 'ترتیبات', 'مینو', 'سائن آؤٹ', 'شاخیں', 'آئٹمز', 'تالاب'],
      tr: ['Panel', 'Kayıt', 'Satın alma', 'Yem tahsisi', 'Satış', 'Rapor', 'Ayarlar', 'Menü', 'Çıkış', 'Şubeler', 'Öğeler', 'Havuzlar'],
    };
    const keys = ['Dashboard', 'Register', 'Purchase', 'Feed Allocation', 'Sales', 'Report', 'Settings', 'Menu', 'Sign out', 'Branches', 'Items', 'Ponds'] as const;
    for (const [code, texts] of Object.entries(fixed)) {
      const table = read(code);
      expect(keys.map((key) => table[LABELS[key].id]), code).toEqual(texts);
    }
    expect(Object.keys(fixed).sort()).toEqual([...others].sort());
  });

  it('translate rather than copy English in the languages of other scripts', () => {
    for (const code of ['zh', 'ar', 'ru', 'ja', 'hi', 'ur']) {
      const table = read(code);
      // A message of placeholders and signs only ("{min} – {max}{unit}") has no words to translate.
      const words = (text: string) => text.replace(/\{\w+\}/g, '');
      const copied = Object.keys(english).filter((id) => /[A-Za-z]{3}/.test(words(english[id]!)) && table[id] === english[id]);
      expect(copied, code).toEqual([]);
    }
  });
});
