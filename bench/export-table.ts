// The purchase lines of the export benchmark: `rows` lines in the current month, a tenth of them in
// dollars, every seventh with a long item name, some vendor names that a spreadsheet would take
// for a formula. Deterministic.
import type { Purchase } from '@/data/records';

export function purchaseLines(rows: number, now: number = Date.now()): Purchase[] {
  const start = new Date(now);
  start.setDate(1);
  start.setHours(0, 0, 0, 0);
  const span = Math.max(1, now - 60_000 - start.getTime());
  return Array.from({ length: rows }, (_, i) => {
    const quantity = (i % 40) + 1;
    const cost = 250 + ((i * 37) % 5000) / 4;
    const weight = i % 3 === 0 ? 25 : 10;
    return {
      id: i + 1,
      invoiceNumber: `INV-${1000 + Math.floor(i / 3)}`,
      itemId: (i % 200) + 1,
      itemName: i % 7 === 0 ? 'Floating feed 4 mm, extra protein blend for juvenile catfish, bag of 15 kg' : `Feed pellets grade ${i % 5}`,
      vendorId: (i % 100) + 1,
      vendorName: i % 50 === 0 ? `=Vendor ${i}` : `Agro Supplies ${i % 100}`,
      unit: 'Kg',
      weight,
      currency: i % 10 === 0 ? 'USD' : 'NGN',
      cost,
      quantity,
      sumCost: cost * quantity,
      sumWeight: weight * quantity,
      createdAt: start.getTime() + Math.floor((i / rows) * span),
    };
  });
}
