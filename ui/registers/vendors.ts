// The vendors register's form rules: all four texts are required; the calling code is picked.

import { emptyProblem, isFilled } from '@/components/decimal-entry';
import type { NewVendor, Vendor } from '@/data/records';
import { DEFAULT_PHONE_CODE } from '@/data/units';
import { formatMessage } from '@/i18n/catalogue';
import { defineMessages, type Message } from '@/i18n/messages';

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

/** The form's labels, also named by its problems. */
export const VENDOR_FIELDS = defineMessages({
  name: { id: 'reg.vendors.name', defaultMessage: 'Vendor Name' },
  address: { id: 'reg.vendors.address', defaultMessage: 'Address' },
  phone: { id: 'reg.vendors.phone', defaultMessage: 'Phone Number' },
  email: { id: 'reg.vendors.email', defaultMessage: 'Email' },
});

const VENDOR_REQUIRED: readonly [keyof VendorForm, Message][] = [
  ['name', VENDOR_FIELDS.name],
  ['address', VENDOR_FIELDS.address],
  ['phone', VENDOR_FIELDS.phone],
  ['email', VENDOR_FIELDS.email],
];

/** What keeps the form from being saved; the dialog's save button is enabled only without any. */
export const vendorProblems = (form: VendorForm): string[] =>
  VENDOR_REQUIRED.filter(([field]) => !isFilled(form[field])).map(([, label]) => emptyProblem(formatMessage(label)));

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
