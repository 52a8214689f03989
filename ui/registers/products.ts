// The products register's form rules, the low-stock rule and the recording of deaths. A product
// is a stock of fish in a pond; what remains follows from its sales and deaths.

import { emptyProblem, entryText, isFilled, isPositiveEntry, notAboveZeroProblem, readDecimal } from '@/components/decimal-entry';
import { startOfDay } from 'date-fns';
import { mediumDate } from '@/data/date-format';
import { plainFigure } from '@/data/number-format';
import { isDeathCause } from '@/data/death-causes';
import { isClosed } from '@/data/stockings';
import type { NewDeath, NewProduct, Pond, Product } from '@/data/records';
import type { ProductStock } from '@/data/stock';
import { formatMessage } from '@/i18n/catalogue';
import { defineMessages } from '@/i18n/messages';

const m = defineMessages({
  productName: { id: 'reg.products.productName', defaultMessage: 'Product Name' },
  quantity: { id: 'reg.products.quantity', defaultMessage: 'Quantity' },
  stockingWeight: { id: 'reg.products.stockingWeight', defaultMessage: 'Stocking weight' },
  invalidDeath: { id: 'reg.products.invalidDeath', defaultMessage: 'Enter a valid number of dead fish' },
  deathRecorded: { id: 'reg.products.deathRecorded', defaultMessage: '{count, plural, other {Recorded {shown} dead fish for {product}}}' },
  deathDescription: { id: 'reg.products.deathDescription', defaultMessage: 'Enter the number of dead fish for "{product}".' },
  deathDescriptionNone: { id: 'reg.products.deathDescriptionNone', defaultMessage: 'Enter the number of dead fish.' },
  harvestBeforeStocking: {
    id: 'reg.products.harvestBeforeStocking',
    defaultMessage: 'The harvest date cannot be before the stock was registered ({date})',
  },
  harvested: { id: 'reg.products.harvested', defaultMessage: 'Harvested {date}' },
  open: { id: 'reg.products.open', defaultMessage: 'Open' },
});

export interface ProductForm {
  name: string;
  quantity: string;
  /** The chosen pond's id as text; empty for none. */
  pondId: string;
  /** Average grams per fish when stocked; optional. */
  stockingWeight: string;
}

export const clearProductForm = (): ProductForm => ({ name: '', quantity: '', pondId: '', stockingWeight: '' });

export const productFormOf = (product: Product): ProductForm => ({
  name: product.name,
  quantity: entryText(product.quantity),
  pondId: product.pondId === undefined || product.pondId === null ? '' : String(product.pondId),
  stockingWeight: entryText(product.stockingWeight),
});

/**
 * What keeps the form from being saved; the dialog's save button is enabled only without any. The
 * stocking weight is optional, but when typed it must be a weight above 0.
 */
export function productProblems(form: ProductForm): string[] {
  const problems: string[] = [];
  if (!isFilled(form.name)) problems.push(emptyProblem(formatMessage(m.productName)));
  if (!isPositiveEntry(form.quantity)) problems.push(notAboveZeroProblem(formatMessage(m.quantity)));
  if (isFilled(form.stockingWeight) && !isPositiveEntry(form.stockingWeight)) problems.push(notAboveZeroProblem(formatMessage(m.stockingWeight)));
  return problems;
}

export const canSaveProduct = (form: ProductForm): boolean => productProblems(form).length === 0;

/**
 * The fields written for a product. Without a chosen pond (or when the chosen pond no longer
 * exists) `pondId` and `pondName` are given as undefined, which removes them from an edited record;
 * so is an empty stocking weight.
 */
export function productToWrite(form: ProductForm, ponds: readonly Pick<Pond, 'id' | 'name'>[], createdAt: number): NewProduct {
  const pond = form.pondId === '' ? undefined : ponds.find((p) => String(p.id) === form.pondId);
  return {
    name: form.name.trim(),
    quantity: readDecimal(form.quantity),
    pondId: pond?.id,
    pondName: pond?.name,
    stockingWeight: isPositiveEntry(form.stockingWeight) ? readDecimal(form.stockingWeight) : undefined,
    createdAt,
  };
}

/** Remaining stock at or below a fifth of the initial stock is shown in the danger colour. */
export const isLowStock = (stock: Pick<ProductStock, 'total' | 'remaining'>): boolean => stock.total > 0 && stock.remaining <= 0.2 * stock.total;

/** Why a death cannot be written, in the language in force. */
export const invalidDeathText = (): string => formatMessage(m.invalidDeath);

export const canSaveDeath = (number: string): boolean => isPositiveEntry(number);

/** The Death record of a loss; throws with the user's message when there is no product or number. */
export function deathToWrite(
  product: Pick<Product, 'id' | 'name'> | null,
  number: string,
  now: number,
  why: { cause?: string; note?: string } = {},
): NewDeath {
  const quantity = readDecimal(number);
  if (!product || !(quantity > 0)) throw new Error(invalidDeathText());
  const death: NewDeath = { productId: product.id, productName: product.name, quantity, createdAt: now };
  // A death without a cause or a note is stored as it always was.
  if (isDeathCause(why.cause)) death.cause = why.cause;
  if (why.note?.trim()) death.note = why.note.trim();
  return death;
}

export const deathRecordedText = (death: Pick<NewDeath, 'quantity' | 'productName'>): string =>
  formatMessage(m.deathRecorded, { count: death.quantity ?? 0, shown: plainFigure(death.quantity ?? 0), product: death.productName ?? '' });

export const deathDescription = (product: Pick<Product, 'name'> | null): string =>
  product ? formatMessage(m.deathDescription, { product: product.name }) : formatMessage(m.deathDescriptionNone);

/** Why a stock cannot be closed on `closedAt`: a harvest before the day it was stocked; null when it can. */
export function closeProblem(product: Pick<Product, 'createdAt'>, closedAt: number): string | null {
  return closedAt < startOfDay(product.createdAt).getTime() ? formatMessage(m.harvestBeforeStocking, { date: mediumDate(product.createdAt) }) : null;
}

export const closedText = (product: Pick<Product, 'closedAt'>): string => (isClosed(product) ? formatMessage(m.harvested, { date: mediumDate(product.closedAt!) }) : formatMessage(m.open));
