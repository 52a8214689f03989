// The vendors register's form rules: all four texts are required; the calling code is picked.

import { isFilled } from '@/components/decimal-entry';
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

export const canSaveVendor = (form: VendorForm): boolean =>
  isFilled(form.name) && isFilled(form.address) && isFilled(form.phone) && isFilled(form.email);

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
