// The vendors register's form rules: all four texts are required; the calling code is picked.

import { emptyProblem, isFilled } from '@/components/decimal-entry';
import type { NewVendor, Vendor } from '@/data/records';
import { DEFAULT_PHONE_CODE } from '@/data/units';

export interface VendorForm {
  name: string;
  address: string;
  phoneCode: string;
  phone: string;
  email: string;
}

export const clearVendorForm = (): VendorForm => ({ name: '', address: '', phoneCode: DEFAULT_PHONE_CODE, phone: '', email: '' });

export const vendorFormOf = (vendor: Vendor): VendorForm => ({
  name: vendor.name,
  address: vendor.address,
  phoneCode: vendor.phoneCode || DEFAULT_PHONE_CODE,
  phone: vendor.phone,
  email: vendor.email,
});

const VENDOR_REQUIRED: readonly [keyof VendorForm, string][] = [
  ['name', 'Vendor Name'],
  ['address', 'Address'],
  ['phone', 'Phone Number'],
  ['email', 'Email'],
];

/** What keeps the form from being saved; the dialog's save button is enabled only without any. */
export const vendorProblems = (form: VendorForm): string[] =>
  VENDOR_REQUIRED.filter(([field]) => !isFilled(form[field])).map(([, label]) => emptyProblem(label));

export const canSaveVendor = (form: VendorForm): boolean => vendorProblems(form).length === 0;

export const vendorToWrite = (form: VendorForm, createdAt: number): NewVendor => ({
  name: form.name.trim(),
  address: form.address.trim(),
  phoneCode: form.phoneCode,
  phone: form.phone.trim(),
  email: form.email.trim(),
  createdAt,
});

/** "+234 8012345678" */
export const vendorPhoneText = (vendor: Pick<Vendor, 'phoneCode' | 'phone'>): string => `${vendor.phoneCode} ${vendor.phone}`;
