// The words every report shares, in the interface language at the moment they are written: the
// column headings (looked up by their English text, which stays the key the card folds and wraps
// columns by), the report titles (the English title still names the file), the heading block of
// the PDF and the totals' labels. Pure: texts are written when called, never at module load.

import { formatMessage } from '@/i18n/catalogue';
import { defineMessages, type Message, type MessageValues } from '@/i18n/messages';

const HEADINGS = defineMessages({
  'Date': { id: 'report.column.date', defaultMessage: 'Date' },
  'Invoice': { id: 'report.column.invoice', defaultMessage: 'Invoice' },
  'Item': { id: 'report.column.item', defaultMessage: 'Item' },
  'Vendor': { id: 'report.column.vendor', defaultMessage: 'Vendor' },
  'Cost': { id: 'report.column.cost', defaultMessage: 'Cost' },
  'Qty': { id: 'report.column.qty', defaultMessage: 'Qty' },
  'Sum Cost': { id: 'report.column.sumCost', defaultMessage: 'Sum Cost' },
  'Weight': { id: 'report.column.weight', defaultMessage: 'Weight' },
  'Product': { id: 'report.column.product', defaultMessage: 'Product' },
  'Pond': { id: 'report.column.pond', defaultMessage: 'Pond' },
  'Qty Used': { id: 'report.column.qtyUsed', defaultMessage: 'Qty Used' },
  'Used': { id: 'report.column.used', defaultMessage: 'Used' },
  'Sales ID': { id: 'report.column.salesId', defaultMessage: 'Sales ID' },
  'Customer': { id: 'report.column.customer', defaultMessage: 'Customer' },
  'Product Sold': { id: 'report.column.productSold', defaultMessage: 'Product Sold' },
  'Unit Price': { id: 'report.column.unitPrice', defaultMessage: 'Unit Price' },
  'Quantity': { id: 'report.column.quantity', defaultMessage: 'Quantity' },
  'Unit': { id: 'report.column.unit', defaultMessage: 'Unit' },
  'Remaining Qty': { id: 'report.column.remainingQty', defaultMessage: 'Remaining Qty' },
  'Remaining Weight': { id: 'report.column.remainingWeight', defaultMessage: 'Remaining Weight' },
  'Remaining Cost': { id: 'report.column.remainingCost', defaultMessage: 'Remaining Cost' },
  'Name': { id: 'report.column.name', defaultMessage: 'Name' },
  'Size': { id: 'report.column.size', defaultMessage: 'Size' },
  'Area': { id: 'report.column.area', defaultMessage: 'Area' },
  'Length': { id: 'report.column.length', defaultMessage: 'Length' },
  'Width': { id: 'report.column.width', defaultMessage: 'Width' },
  'Product name': { id: 'report.column.productName', defaultMessage: 'Product name' },
  'Total fish': { id: 'report.column.totalFish', defaultMessage: 'Total fish' },
  'Total Fish': { id: 'report.column.totalFishPdf', defaultMessage: 'Total Fish' },
  'Sold': { id: 'report.column.sold', defaultMessage: 'Sold' },
  'Dead': { id: 'report.column.dead', defaultMessage: 'Dead' },
  'Remaining': { id: 'report.column.remaining', defaultMessage: 'Remaining' },
  'Currency': { id: 'report.column.currency', defaultMessage: 'Currency' },
  'Price Per': { id: 'report.column.pricePer', defaultMessage: 'Price Per' },
  'Weight Sold': { id: 'report.column.weightSold', defaultMessage: 'Weight Sold' },
  'Weight Unit': { id: 'report.column.weightUnit', defaultMessage: 'Weight Unit' },
  'Stocked': { id: 'report.column.stocked', defaultMessage: 'Stocked' },
  'Alive': { id: 'report.column.alive', defaultMessage: 'Alive' },
  'Survival': { id: 'report.column.survival', defaultMessage: 'Survival' },
  'Avg Weight': { id: 'report.column.avgWeight', defaultMessage: 'Avg Weight' },
  'Sampled': { id: 'report.column.sampled', defaultMessage: 'Sampled' },
  'Biomass (kg)': { id: 'report.column.biomassKg', defaultMessage: 'Biomass (kg)' },
  'Sold (kg)': { id: 'report.column.soldKg', defaultMessage: 'Sold (kg)' },
  'Gained (kg)': { id: 'report.column.gainedKg', defaultMessage: 'Gained (kg)' },
  'Feed (kg)': { id: 'report.column.feedKg', defaultMessage: 'Feed (kg)' },
  'Feed Cost': { id: 'report.column.feedCost', defaultMessage: 'Feed Cost' },
  'FCR': { id: 'report.column.fcr', defaultMessage: 'FCR' },
  'Feed Cost / kg': { id: 'report.column.feedCostPerKg', defaultMessage: 'Feed Cost / kg' },
  'Revenue': { id: 'report.column.revenue', defaultMessage: 'Revenue' },
  'Margin after Feed': { id: 'report.column.marginAfterFeed', defaultMessage: 'Margin after Feed' },
  'Harvest at Target': { id: 'report.column.harvestAtTarget', defaultMessage: 'Harvest at Target' },
  'Feed to Target (kg)': { id: 'report.column.feedToTarget', defaultMessage: 'Feed to Target (kg)' },
  'From': { id: 'report.column.from', defaultMessage: 'From' },
  'To': { id: 'report.column.to', defaultMessage: 'To' },
  'Fingerlings': { id: 'report.column.fingerlings', defaultMessage: 'Fingerlings' },
  'Direct Expenses': { id: 'report.column.directExpenses', defaultMessage: 'Direct Expenses' },
  'Farm Share': { id: 'report.column.farmShare', defaultMessage: 'Farm Share' },
  'Share Key': { id: 'report.column.shareKey', defaultMessage: 'Share Key' },
  'Total Cost': { id: 'report.column.totalCost', defaultMessage: 'Total Cost' },
  'Lost with Deaths': { id: 'report.column.lostWithDeaths', defaultMessage: 'Lost with Deaths' },
  'Profit': { id: 'report.column.profit', defaultMessage: 'Profit' },
  'Produced (kg)': { id: 'report.column.producedKg', defaultMessage: 'Produced (kg)' },
  'Cost / kg': { id: 'report.column.costPerKg', defaultMessage: 'Cost / kg' },
  'Break-even / kg': { id: 'report.column.breakEvenPerKg', defaultMessage: 'Break-even / kg' },
  'Profit / m²': { id: 'report.column.profitPerM2', defaultMessage: 'Profit / m²' },
  'Pond / Farm': { id: 'report.column.pondOrFarm', defaultMessage: 'Pond / Farm' },
  'Line': { id: 'report.column.line', defaultMessage: 'Line' },
  'Amount': { id: 'report.column.amount', defaultMessage: 'Amount' },
  'Description': { id: 'report.column.description', defaultMessage: 'Description' },
  'Invoiced': { id: 'report.column.invoiced', defaultMessage: 'Invoiced' },
  'Paid': { id: 'report.column.paid', defaultMessage: 'Paid' },
  'Balance': { id: 'report.column.balance', defaultMessage: 'Balance' },
  'Branch': { id: 'report.column.branch', defaultMessage: 'Branch' },
});

const TITLES = defineMessages({
  'Inventory Report': { id: 'report.title.inventory', defaultMessage: 'Inventory Report' },
  'Purchase Report': { id: 'report.title.purchase', defaultMessage: 'Purchase Report' },
  'Feed Allocation Report': { id: 'report.title.feedAllocation', defaultMessage: 'Feed Allocation Report' },
  'Pond Report': { id: 'report.title.pond', defaultMessage: 'Pond Report' },
  'Sales Report': { id: 'report.title.sales', defaultMessage: 'Sales Report' },
  'Fish Inventory Report': { id: 'report.title.fishInventory', defaultMessage: 'Fish Inventory Report' },
  'Pond Economics Report': { id: 'report.title.economics', defaultMessage: 'Pond Economics Report' },
  'Whole Cost and Profit': { id: 'report.title.wholeCost', defaultMessage: 'Whole Cost and Profit' },
  'Profit and Loss': { id: 'report.title.profitLoss', defaultMessage: 'Profit and Loss' },
});

/** A column heading in the language in force; a heading of no report's is kept as given. */
export function heading(english: string): string {
  return Object.hasOwn(HEADINGS, english) ? formatMessage(HEADINGS[english as keyof typeof HEADINGS]) : english;
}

export const headings = (english: readonly string[]): string[] => english.map(heading);

/** A report's title in the language in force (the statement's carries a name and is written where it is made). */
export function reportTitle(english: string): string {
  return Object.hasOwn(TITLES, english) ? formatMessage(TITLES[english as keyof typeof TITLES]) : english;
}

export const WORDS = defineMessages({
  totals: { id: 'report.totals', defaultMessage: 'Totals' },
  overall: { id: 'report.overall', defaultMessage: 'Overall' },
  overallUsed: { id: 'report.overallUsed', defaultMessage: 'Overall Used' },
  overallQuantityTotal: { id: 'report.overallQuantityTotal', defaultMessage: 'Overall Quantity / Overall Total' },
  generated: { id: 'report.generated', defaultMessage: 'Generated: {time}' },
  continued: { id: 'report.continued', defaultMessage: 'Continued, part {part} of {parts}: the same rows, further columns' },
  writingPdf: { id: 'report.writingPdf', defaultMessage: 'Writing PDF… {percent}%' },
  mixedUnits: { id: 'report.mixedUnits', defaultMessage: '{figure} (mixed units)' },
  mixed: { id: 'report.mixed', defaultMessage: '{figure} (mixed)' },
  mixedCell: { id: 'report.mixedCell', defaultMessage: 'mixed' },
  pondCount: { id: 'report.pondCount', defaultMessage: '{count, plural, one {# pond} other {# ponds}}' },
  mixedUnitsCell: { id: 'report.mixedUnitsCell', defaultMessage: 'mixed units' },
  invoicesAll: { id: 'report.invoicesAll', defaultMessage: 'Invoices: all' },
  invoicesChosen: { id: 'report.invoicesChosen', defaultMessage: 'Invoices: {invoices}' },
  branchesLine: { id: 'report.branchesLine', defaultMessage: 'Branches: {names}' },
  branchLine: { id: 'report.branchLine', defaultMessage: 'Branch: {name}' },
  pondLine: { id: 'report.pondLine', defaultMessage: 'Pond: {pond}' },
  pondAll: { id: 'report.pondAll', defaultMessage: 'Pond: all' },
  purchaseLines: { id: 'report.purchaseLines', defaultMessage: 'Total purchase lines: {count}' },
  totalQuantity: { id: 'report.totalQuantity', defaultMessage: 'Total quantity: {quantity}' },
  totalCost: { id: 'report.totalCost', defaultMessage: 'Total cost: {cost}' },
  allocations: { id: 'report.allocations', defaultMessage: 'Total allocations: {count}' },
  overallQtyUsed: { id: 'report.overallQtyUsed', defaultMessage: 'Overall qty used: {quantity}' },
  overallQuantityUsed: { id: 'report.overallQuantityUsed', defaultMessage: 'Overall quantity used: {quantity}' },
  salesLines: { id: 'report.salesLines', defaultMessage: 'Total sales lines: {count}' },
  overallQuantity: { id: 'report.overallQuantity', defaultMessage: 'Overall quantity: {quantity}' },
  overallTotal: { id: 'report.overallTotal', defaultMessage: 'Overall total: {total}' },
  totalItems: { id: 'report.totalItems', defaultMessage: 'Total items: {count}' },
  totalRemainingQty: { id: 'report.totalRemainingQty', defaultMessage: 'Total remaining qty: {quantity}' },
  totalRemainingWeight: { id: 'report.totalRemainingWeight', defaultMessage: 'Total remaining weight: {weight}' },
  totalPondsCell: { id: 'report.totalPondsCell', defaultMessage: 'Total Ponds: {count}' },
  pondsAndArea: { id: 'report.pondsAndArea', defaultMessage: '{count, plural, one {# pond} other {# ponds}} · {area}' },
  totalPonds: { id: 'report.totalPonds', defaultMessage: 'Total ponds: {count}' },
  totalArea: { id: 'report.totalArea', defaultMessage: 'Total area: {area}' },
  products: { id: 'report.products', defaultMessage: 'Products: {count}' },
  overallTotalFish: { id: 'report.overallTotalFish', defaultMessage: 'Overall Total: {count}' },
  overallRemaining: { id: 'report.overallRemaining', defaultMessage: 'Overall Remaining: {count}' },
  deathsByCause: { id: 'report.deathsByCause', defaultMessage: 'Deaths by cause: {causes}' },
  deadOfCause: { id: 'report.deadOfCause', defaultMessage: 'Dead: {cause}' },
  periodAllTime: { id: 'report.periodAllTime', defaultMessage: 'Period: All time, to {end}' },
  periodRange: { id: 'report.periodRange', defaultMessage: 'Period: {start} – {end}' },
  missingNote: { id: 'report.missingNote', defaultMessage: 'A “—” means an input is missing: point at it to see which.' },
});

/** One of the shared words, in the language in force. */
export const word = (message: Message, values?: MessageValues): string => formatMessage(message, values);
