import { describe, expect, it } from 'vitest';
import { LANGUAGES, directionOf } from './languages';
import { TRANSLATION_KEYS } from './keys';
import { TRANSLATIONS, translate } from './translations';

// The twelve texts every screen relies on, exactly as the product ships them.
const FIXED: Record<string, string[]> = {
  //     Dashboard, Register, Purchase, Feed Allocation, Sales, Report, Settings, Menu, Sign out, Branches, Items, Ponds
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
const FIXED_KEYS = ['Dashboard', 'Register', 'Purchase', 'Feed Allocation', 'Sales', 'Report', 'Settings', 'Menu', 'Sign out', 'Branches', 'Items', 'Ponds'];

describe('translation tables', () => {
  it('lists the thirteen languages in selector order, with a table for each', () => {
    expect(LANGUAGES.map((l) => l.code)).toEqual(['en', 'zh', 'es', 'fr', 'ar', 'de', 'pt', 'ru', 'it', 'ja', 'hi', 'ur', 'tr']);
    expect(Object.keys(TRANSLATIONS).sort()).toEqual(LANGUAGES.map((l) => l.code).sort());
  });

  it('gives every table exactly the same 92 keys, in table order, each with a non-empty text', () => {
    expect(TRANSLATION_KEYS).toHaveLength(92);
    expect(new Set(TRANSLATION_KEYS).size).toBe(92);
    for (const [code, table] of Object.entries(TRANSLATIONS)) {
      expect(Object.keys(table), code).toEqual([...TRANSLATION_KEYS]);
      for (const key of TRANSLATION_KEYS) expect(table[key].trim(), `${code}: ${key}`).not.toBe('');
    }
  });

  it('maps every English key to itself', () => {
    for (const key of TRANSLATION_KEYS) expect(TRANSLATIONS.en![key]).toBe(key);
  });

  it.each(Object.entries(FIXED))('keeps the fixed texts of %s word for word', (code, texts) => {
    expect(FIXED_KEYS.map((key) => TRANSLATIONS[code]![key as keyof (typeof TRANSLATIONS)['en']])).toEqual(texts);
  });

  it('translates the remaining keys rather than copying English into them', () => {
    // Scripts other than Latin must not carry an English text for a key that has a real word.
    for (const code of ['zh', 'ar', 'ru', 'ja', 'hi', 'ur']) {
      const copied = TRANSLATION_KEYS.filter((key) => TRANSLATIONS[code]![key] === key);
      expect(copied, code).toEqual([]);
    }
  });
});

describe('translate', () => {
  it.each([
    ['de', 'Ponds', 'Teiche'],
    ['de', 'Register Items', 'Register Items'],
    ['fr', 'Dashboard', 'Tableau de bord'],
    ['en', 'Teiche', 'Teiche'],
    ['en', 'Ponds', 'Ponds'],
    ['xx', 'Ponds', 'Ponds'],
    ['de', 'constructor', 'constructor'],
    ['de', 'toString', 'toString'],
  ])('in %s turns %j into %j', (lang, text, expected) => {
    expect(translate(lang, text)).toBe(expected);
  });

  it('sets the direction right to left only for Arabic and Urdu', () => {
    expect(LANGUAGES.filter((l) => directionOf(l.code) === 'rtl').map((l) => l.code)).toEqual(['ar', 'ur']);
  });
});
