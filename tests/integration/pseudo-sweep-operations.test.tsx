// @vitest-environment jsdom
// The operation screens opened in the pseudo-language (harness in pseudo-sweep-kit.tsx): the
// Purchase and Sales lists with an invoice on credit, their dialogs, the payment dialog, the
// delete questions, and the refusals their forms and commands give. The records are put in a
// fake IndexedDB first; their names, numbers, currency codes and dates are records, not texts.
import { afterAll, beforeAll, describe } from 'vitest';
import { screen, waitFor } from '@testing-library/react';
import { longDate, mediumDate } from '@/data/date-format';
import type { OwedInvoice } from '@/data/money-owed';
import type { Payment, Product } from '@/data/records';
import { freshEnvironment } from '@/data/test-support';
import { CURRENCIES, currencyOptionLabel, ITEM_UNITS } from '@/data/units';
import { accent } from '@/i18n/pseudo';
import { formatWording } from '@/i18n/catalogue';
import { sweepEach, usePseudoLanguage, type SweptScreen } from './pseudo-sweep-kit';

const DAY_MS = 86_400_000;
const AT = new Date(2026, 4, 2, 10).getTime();
const DUE = AT + 14 * DAY_MS;
// Long past its due date on the day the sweep runs, so the Overdue badge with its days shows.
const OLD = new Date(2025, 0, 6, 10).getTime();
const OLD_DUE = OLD + 7 * DAY_MS;

// The page's own store is opened when its module loads, so the screens load once an IndexedDB is in place.
let db: typeof import('@/data/db').db;
let ConfirmDelete: typeof import('@/components/confirm-dialog').ConfirmDelete;
let paymentProblem: typeof import('@/data/money-owed').paymentProblem;
let PurchaseScreen: typeof import('@/operations/PurchaseScreen').PurchaseScreen;
let SalesScreen: typeof import('@/operations/SalesScreen').SalesScreen;
let PaymentDialog: typeof import('@/operations/PaymentDialog').PaymentDialog;
let invoicing: typeof import('@/operations/purchase-invoices');
let selling: typeof import('@/operations/sale-invoices');
let terms: typeof import('@/operations/payment-terms');

const NAMES = ['Mill', 'Feed', 'Ann', 'North', 'Tilapia', 'INV-7', 'S-1', 'S-2', 'T-99'];
/** Currency codes and units are the records' own; dates still come in the shared date helpers' patterns. */
const RECORDS = [
  ...NAMES,
  ...CURRENCIES.map(currencyOptionLabel),
  ...CURRENCIES.map((c) => c.code),
  ...ITEM_UNITS,
  'kg',
  ...[AT, DUE, OLD, OLD_DUE, Date.now()].flatMap((at) => [mediumDate(at), longDate(at)]),
];

const noop = () => {};
const pseudoButton = (english: string) => screen.findByRole('button', { name: new RegExp(escape(accent(english))) });
const escape = (text: string) => text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');

beforeAll(async () => {
  freshEnvironment();
  ({ db } = await import('@/data/db'));
  ({ ConfirmDelete } = await import('@/components/confirm-dialog'));
  ({ paymentProblem } = await import('@/data/money-owed'));
  ({ PurchaseScreen } = await import('@/operations/PurchaseScreen'));
  ({ SalesScreen } = await import('@/operations/SalesScreen'));
  ({ PaymentDialog } = await import('@/operations/PaymentDialog'));
  invoicing = await import('@/operations/purchase-invoices');
  selling = await import('@/operations/sale-invoices');
  terms = await import('@/operations/payment-terms');
  const itemId = await db.items.add({ name: 'Feed', weight: 25, unit: 'Kg', createdAt: AT });
  const vendorId = await db.vendors.add({ name: 'Mill', address: '', phoneCode: '+1', phone: '', email: '', createdAt: AT });
  const customerId = await db.customers.add({ name: 'Ann', address: '', phone: '', email: '', createdAt: AT });
  const pondId = await db.ponds.add({ name: 'North', length: 10, width: 5, unit: 'm', createdAt: AT });
  const productId = await db.products.add({ name: 'Tilapia', quantity: 500, pondId, pondName: 'North', createdAt: AT });
  await db.purchases.add({
    invoiceNumber: 'INV-7', itemId, itemName: 'Feed', vendorId, vendorName: 'Mill', unit: 'Kg', weight: 25,
    currency: 'USD', cost: 20, quantity: 10, sumCost: 200, sumWeight: 250, createdAt: AT, dueDate: DUE,
  });
  const sale = { customerId, customerName: 'Ann', pondId, pondName: 'North', productId, productName: 'Tilapia', quantitySold: 10, salesPrice: 5, currency: 'NGN' };
  await db.sales.add({ ...sale, salesId: 'S-1', weightSold: 4, weightUnit: 'Kg', createdAt: AT, dueDate: DUE });
  await db.sales.add({ ...sale, salesId: 'S-2', createdAt: OLD, dueDate: OLD_DUE });
  await db.payments.add({ kind: 'received', salesId: 'S-1', amount: 20, currency: 'NGN', method: 'Mobile money', reference: '', note: '', createdAt: AT });
  // Loading the screens' modules takes a while on a busy machine.
}, 120_000);
afterAll(() => db.close());

const owedSale: OwedInvoice = {
  key: '0:S-1',
  number: 'S-1',
  partyId: 1,
  partyName: 'Ann',
  date: AT,
  dueDate: DUE,
  amounts: [{ currency: 'NGN', total: 50, paid: 20, due: 30 }],
  state: 'part-paid',
  daysOverdue: 0,
  payments: [{ id: 1, kind: 'received', salesId: 'S-1', amount: 20, currency: 'NGN', method: 'Bank transfer', reference: 'T-99', note: '', createdAt: AT } as Payment],
};

/** Every refusal the operation forms and commands can show, side by side. */
function Refusals() {
  const form = { paidNow: '', dueDate: AT } as never;
  const product = { id: 1, name: 'Tilapia', quantity: 5, createdAt: AT } as Product;
  const texts = [
    terms.termsProblem(form, 50, AT),
    terms.termsProblem({ paidNow: '80', dueDate: AT } as never, 50, AT),
    terms.termsProblem({ paidNow: '10', dueDate: OLD } as never, 50, AT),
    selling.saleStockProblem([{ productId: '1', quantity: '9' }], new Map([[1, product]]), [], []),
    selling.saleStockProblem([{ productId: '2', quantity: '9' }], new Map(), [], []),
    invoicing.missingItemMessage(0),
    invoicing.emptyInvoicesText('x'),
    ...[paymentProblem(owedSale, 0, 'NGN', String), paymentProblem(owedSale, 99, 'NGN', String), paymentProblem(owedSale, 1, 'USD', String)].map((w) => formatWording(w!)),
  ];
  return (
    <>
      {texts.map((text, i) => (
        <p key={i}>{text}</p>
      ))}
    </>
  );
}

const SCREENS: SweptScreen[] = [
  {
    name: 'Purchase list',
    render: () => <PurchaseScreen />,
    records: RECORDS,
    before: async () => {
      await screen.findAllByText('Feed', {}, { timeout: 15_000 });
    },
  },
  {
    name: 'purchase invoice dialog',
    render: () => <PurchaseScreen />,
    records: RECORDS,
    before: async (user) => {
      await screen.findAllByText('Feed', {}, { timeout: 15_000 });
      await user.click(await pseudoButton('Edit'));
      await screen.findByRole('dialog');
    },
  },
  {
    name: 'Sales list',
    render: () => <SalesScreen />,
    records: RECORDS,
    before: async () => {
      await waitFor(() => document.querySelector('[data-invoice-state="overdue"]') ?? Promise.reject(new Error('no overdue sale yet')), { timeout: 15_000 });
    },
  },
  {
    name: 'sale dialog, editing a sale on credit',
    render: () => <SalesScreen />,
    records: RECORDS,
    before: async (user) => {
      await screen.findAllByText('Tilapia', {}, { timeout: 15_000 });
      await user.click((await screen.findAllByRole('button', { name: new RegExp(escape(accent('Edit'))) }))[0]!);
      await screen.findByRole('dialog');
    },
  },
  { name: 'payment dialog', render: () => <PaymentDialog side="received" invoice={owedSale} onClose={noop} />, records: RECORDS },
  { name: 'payment dialog of a purchase paid in full', render: () => <PaymentDialog side="paid" invoice={{ ...owedSale, state: 'paid', amounts: [{ currency: 'NGN', total: 50, paid: 50, due: 0 }] }} onClose={noop} />, records: RECORDS },
  {
    name: 'delete questions',
    render: () => (
      <ConfirmDelete
        question={`${invoicing.deleteInvoiceQuestion({ invoiceNumber: 'INV-7', lines: [{}, {}] as never })} ${selling.deleteSaleQuestion({ first: { salesId: 'S-1' }, lines: [{}] } as never)}`}
        onConfirm={async () => {}}
        successText=""
        onClose={noop}
      />
    ),
    records: RECORDS,
  },
  { name: 'refusals of the operation forms', render: () => <Refusals />, records: RECORDS },
];

describe('the operation screens in the pseudo-language', () => {
  usePseudoLanguage();
  sweepEach(SCREENS);
});
