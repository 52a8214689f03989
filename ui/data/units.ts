// Fixed lists the forms offer. Units are labels: the stock figures add quantities as bare numbers
// and never convert; only the pond economics turns Kg and g into kilograms of feed and fish.

export const ITEM_UNITS = ['Kg', 'g', 'Inches', 'Cm', 'm', 'Feet', 'Liters'] as const;
export const DEFAULT_ITEM_UNIT = 'Kg';

/** Units a growth sampling's total weight is given in: the weights of the item unit list. */
export const SAMPLING_UNITS = ['g', 'Kg'] as const;
export const DEFAULT_SAMPLING_UNIT = 'Kg';

/** Kilograms in one of the unit: only weights convert; every other unit of the item list gives NaN. */
export function kgPerUnit(unit: string | undefined): number {
  if (unit === 'Kg') return 1;
  if (unit === 'g') return 0.001;
  return NaN;
}

/** Kilograms per fish of a sampling; NaN when it cannot say (no fish, no weight, not a weight unit). */
export function samplingKgPerFish(sampling: { fishCount?: number; totalWeight?: number; unit?: string }): number {
  const fish = typeof sampling.fishCount === 'number' ? sampling.fishCount : 0;
  const weight = (typeof sampling.totalWeight === 'number' ? sampling.totalWeight : 0) * kgPerUnit(sampling.unit);
  return fish > 0 && weight > 0 ? weight / fish : NaN;
}

export const POND_UNITS = ['Feet', 'Cm', 'm', 'Inches', 'Km'] as const;
export const DEFAULT_POND_UNIT = 'Feet';

export interface Currency {
  code: string;
  sign: string;
  name: string;
}

export const CURRENCIES: readonly Currency[] = [
  { code: 'NGN', sign: '₦', name: 'Naira' },
  { code: 'USD', sign: '$', name: 'Dollar' },
  { code: 'EUR', sign: '€', name: 'Euro' },
  { code: 'GBP', sign: '£', name: 'Pound' },
  { code: 'JPY', sign: '¥', name: 'Yen' },
  { code: 'INR', sign: '₹', name: 'Rupee' },
  { code: 'CNY', sign: '¥', name: 'Yuan' },
  { code: 'ZAR', sign: 'R', name: 'Rand' },
  { code: 'GHS', sign: '₵', name: 'Cedi' },
  { code: 'KES', sign: 'KSh', name: 'Shilling' },
];
export const DEFAULT_CURRENCY = 'USD';

export interface PhoneCode {
  code: string;
  country: string;
}

export const PHONE_CODES: readonly PhoneCode[] = [
  { code: '+1', country: 'USA/Canada' },
  { code: '+234', country: 'Nigeria' },
  { code: '+44', country: 'UK' },
  { code: '+27', country: 'South Africa' },
  { code: '+233', country: 'Ghana' },
  { code: '+254', country: 'Kenya' },
  { code: '+91', country: 'India' },
  { code: '+86', country: 'China' },
  { code: '+81', country: 'Japan' },
  { code: '+49', country: 'Germany' },
  { code: '+33', country: 'France' },
];
export const DEFAULT_PHONE_CODE = '+1';

const SIGN_BY_CODE = new Map(CURRENCIES.map((c) => [c.code, c.sign]));

/** The sign of a currency code; a code outside the table stands for itself. */
export function currencySign(code: string): string {
  return SIGN_BY_CODE.get(code) ?? code;
}

/** How a currency picker lists a currency: sign, blank, code. */
export function currencyOptionLabel(currency: Currency): string {
  return `${currency.sign} ${currency.code}`;
}

/** How a calling-code picker lists a row: code, blank, country. */
export function phoneCodeOptionLabel(phoneCode: PhoneCode): string {
  return `${phoneCode.code} ${phoneCode.country}`;
}
