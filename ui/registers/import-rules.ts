// Importing a register from a spreadsheet: each row checked by the same rules as the register's
// dialog, with the problems in the same words, before anything is written. A row becomes exactly the
// record the dialog would write for the same entries; the only rules added are the ones the
// dialog's pick lists make impossible to break (a unit, calling code or pond that does not exist)
// and the reading of a customer's date from text.

import { done, importDate, type RegisterImport } from '@/components/import/import-kit';

export type { RegisterImport };
import { importFields } from '@/data/stores';
import { DEFAULT_ITEM_UNIT, DEFAULT_PHONE_CODE, DEFAULT_POND_UNIT, ITEM_UNITS, PHONE_CODES, POND_UNITS } from '@/data/units';
import { customerProblems, customerToWrite } from './customers';
import { itemProblems, itemToWrite } from './items';
import { pondProblems, pondToWrite } from './ponds';
import { productProblems, productToWrite } from './products';
import { vendorProblems, vendorToWrite } from './vendors';
import { formatMessage } from '@/i18n/catalogue';
import { defineMessages } from '@/i18n/messages';

const m = defineMessages({
  unknownUnit: { id: 'reg.import.unknownUnit', defaultMessage: 'Unit "{unit}" is not one of {choices}' },
  unknownCode: { id: 'reg.import.unknownCode', defaultMessage: 'Calling code "{code}" is not one of {choices}' },
  notADate: { id: 'reg.import.notADate', defaultMessage: 'Date "{date}" is not a date; write it as 2025-03-05' },
  noSuchPond: { id: 'reg.import.noSuchPond', defaultMessage: 'No pond is named "{pond}"' },
});

const listed = (choices: readonly string[]) => choices.join(', ');

/** The list's own spelling of a unit (any case); empty gives the default; undefined for one not listed. */
function unitOf(text: string, units: readonly string[], fallback: string): string | undefined {
  const wanted = text.trim().toLowerCase();
  if (!wanted) return fallback;
  return units.find((u) => u.toLowerCase() === wanted);
}

function unitRule(text: string, units: readonly string[], fallback: string): { unit: string; problems: string[] } {
  const unit = unitOf(text, units, fallback);
  return unit ? { unit, problems: [] } : { unit: text.trim(), problems: [formatMessage(m.unknownUnit, { unit: text.trim(), choices: listed(units) })] };
}

const CODES = PHONE_CODES.map((p) => p.code);

/**
 * A vendor's calling code and number: a code column ("+234" or "234"), or, without one, a number
 * written with its code in front ("+234 8012345678"); otherwise the dialog's default code.
 */
export function vendorPhone(codeText: string, phoneText: string): { phoneCode: string; phone: string; problems: string[] } {
  const code = codeText.trim();
  if (code) {
    const normal = code.startsWith('+') ? code : `+${code}`;
    return CODES.includes(normal)
      ? { phoneCode: normal, phone: phoneText, problems: [] }
      : { phoneCode: code, phone: phoneText, problems: [formatMessage(m.unknownCode, { code, choices: listed(CODES) })] };
  }
  const written = /^\s*(\+\d{1,4})[\s-]+(.*)$/.exec(phoneText);
  if (written && CODES.includes(written[1]!)) return { phoneCode: written[1]!, phone: written[2]!, problems: [] };
  return { phoneCode: DEFAULT_PHONE_CODE, phone: phoneText, problems: [] };
}

export const ITEMS_IMPORT: RegisterImport<'items'> = {
  store: 'items',
  plural: 'items',
  fields: importFields('items'),
  check(values, { now }) {
    const { unit, problems } = unitRule(values.unit ?? '', ITEM_UNITS, DEFAULT_ITEM_UNIT);
    const form = { name: values.name ?? '', weight: values.weight ?? '', unit };
    return done([...itemProblems(form), ...problems], () => itemToWrite(form, now));
  },
};

export const VENDORS_IMPORT: RegisterImport<'vendors'> = {
  store: 'vendors',
  plural: 'vendors',
  fields: importFields('vendors'),
  check(values, { now }) {
    const { phoneCode, phone, problems } = vendorPhone(values.phoneCode ?? '', values.phone ?? '');
    const form = { name: values.name ?? '', address: values.address ?? '', phoneCode, phone, email: values.email ?? '' };
    return done([...vendorProblems(form), ...problems], () => vendorToWrite(form, now));
  },
};

export const PONDS_IMPORT: RegisterImport<'ponds'> = {
  store: 'ponds',
  plural: 'ponds',
  fields: importFields('ponds'),
  check(values, { now }) {
    const { unit, problems } = unitRule(values.unit ?? '', POND_UNITS, DEFAULT_POND_UNIT);
    const form = { name: values.name ?? '', length: values.length ?? '', width: values.width ?? '', unit };
    return done([...pondProblems(form), ...problems], () => pondToWrite(form, now));
  },
};

export const CUSTOMERS_IMPORT: RegisterImport<'customers'> = {
  store: 'customers',
  plural: 'customers',
  fields: importFields('customers'),
  check(values, { now }) {
    const dateText = (values.date ?? '').trim();
    const date = dateText ? importDate(dateText) : now;
    const problems = date === null ? [formatMessage(m.notADate, { date: dateText })] : [];
    const form = { name: values.name ?? '', address: values.address ?? '', phone: values.phone ?? '', email: values.email ?? '', date: date ?? now };
    return done([...customerProblems(form), ...problems], () => customerToWrite(form));
  },
};

export const PRODUCTS_IMPORT: RegisterImport<'products'> = {
  store: 'products',
  plural: 'products',
  fields: importFields('products'),
  check(values, { now, ponds }) {
    const pondText = (values.pond ?? '').trim();
    const pond = pondText ? ponds.find((p) => p.name.trim().toLowerCase() === pondText.toLowerCase()) : undefined;
    const problems = pondText && !pond ? [formatMessage(m.noSuchPond, { pond: pondText })] : [];
    const form = { name: values.name ?? '', quantity: values.quantity ?? '', pondId: pond ? String(pond.id) : '', stockingWeight: values.stockingWeight ?? '' };
    return done([...productProblems(form), ...problems], () => productToWrite(form, ponds, now));
  },
};

export const REGISTER_IMPORTS = {
  items: ITEMS_IMPORT,
  vendors: VENDORS_IMPORT,
  ponds: PONDS_IMPORT,
  customers: CUSTOMERS_IMPORT,
  products: PRODUCTS_IMPORT,
} as const;

