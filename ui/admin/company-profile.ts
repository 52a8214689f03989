// The company profile as the settings card shows it and as its edit dialog saves it. The profile
// lives in the owner account's metadata; the current branch's Setting record keeps a trimmed copy
// of the name, address, phone and e-mail, which also stands in for a name, phone or address the
// account does not hold.

import type { CompanyProfile } from '@/accounts/owner';
import type { NewSetting } from '@/data/records';
import { failureText } from './failure-text';
import { formatMessage } from '@/i18n/catalogue';
import { defineMessages, type Message } from '@/i18n/messages';

/** The eight values of the card, in the card's order. */
export interface ProfileValues {
  representative_name: string;
  company_name: string;
  email: string;
  contact_phone: string;
  country: string;
  role: string;
  annual_gross_revenue: string;
  address: string;
}

/** The profile's labels, by field. */
export const PROFILE_LABELS: Record<keyof ProfileValues, Message> = defineMessages({
  representative_name: { id: 'admin.profile.representativeName', defaultMessage: 'Representative Name' },
  company_name: { id: 'admin.profile.companyName', defaultMessage: 'Company Name' },
  email: { id: 'admin.profile.email', defaultMessage: 'Email' },
  contact_phone: { id: 'admin.profile.phone', defaultMessage: 'Phone Number' },
  country: { id: 'admin.profile.country', defaultMessage: 'Country' },
  role: { id: 'admin.profile.role', defaultMessage: 'Role' },
  annual_gross_revenue: { id: 'admin.profile.revenue', defaultMessage: 'Annual Gross Revenue' },
  address: { id: 'admin.profile.address', defaultMessage: 'Address' },
});

/** The fields in the order the profile lists them. */
export const PROFILE_FIELDS = Object.keys(PROFILE_LABELS) as (keyof ProfileValues)[];

export const NO_PROFILE: ProfileValues = {
  representative_name: '',
  company_name: '',
  email: '',
  contact_phone: '',
  country: '',
  role: '',
  annual_gross_revenue: '',
  address: '',
};

interface AccountView {
  email: string;
  user_metadata: Record<string, unknown>;
}

type SettingCopy = { companyName?: string; address?: string; phone?: string } | null | undefined;

function textOf(value: unknown): string {
  return typeof value === 'string' ? value : '';
}

export function isBlank(text: string): boolean {
  return text.trim() === '';
}

/** What the card shows: the account's values, with the branch's copy for a missing name, phone or address. */
export function shownProfile(account: AccountView | null, setting: SettingCopy): ProfileValues {
  if (!account) return NO_PROFILE;
  const meta = account.user_metadata;
  const orCopy = (own: string, copy: string | undefined) => (isBlank(own) ? textOf(copy) : own);
  return {
    representative_name: textOf(meta.representative_name),
    company_name: orCopy(textOf(meta.company_name), setting?.companyName),
    email: account.email,
    contact_phone: orCopy(textOf(meta.contact_phone), setting?.phone),
    country: textOf(meta.country),
    role: textOf(meta.role),
    annual_gross_revenue: textOf(meta.annual_gross_revenue),
    address: orCopy(textOf(meta.address), setting?.address),
  };
}

/** The seven account fields exactly as typed. */
export function profileUpdate(form: ProfileValues): CompanyProfile {
  return {
    representative_name: form.representative_name,
    company_name: form.company_name,
    contact_phone: form.contact_phone,
    country: form.country,
    role: form.role,
    annual_gross_revenue: form.annual_gross_revenue,
    address: form.address,
  };
}

/** The branch's copy: trimmed texts and the account's e-mail, which the dialog cannot change. */
export function settingFromProfile(form: ProfileValues, accountEmail: string): NewSetting {
  return {
    companyName: form.company_name.trim(),
    address: form.address.trim(),
    phone: form.contact_phone.trim(),
    email: accountEmail,
  };
}

export interface ProfileSaveServices {
  updateOwnerProfile: (profile: CompanyProfile) => Promise<{ error: { message: string } | null }>;
  writeSetting: (fields: NewSetting) => Promise<unknown>;
}

export interface ProfileSaveOutcome {
  /** What the card shows from now on; null when the account was not changed. */
  shown: ProfileValues | null;
  /** The failure's text, or null when everything was saved. */
  error: string | null;
}

const m = defineMessages({
  failed: { id: 'admin.profile.failed', defaultMessage: 'Failed to update' },
});

/**
 * Sends the profile, then writes the branch's copy. A refused update writes nothing; a copy that
 * cannot be written leaves the account updated and says why.
 */
export async function saveCompanyProfile(
  form: ProfileValues,
  accountEmail: string,
  services: ProfileSaveServices,
): Promise<ProfileSaveOutcome> {
  let updated: { error: { message: string } | null };
  try {
    updated = await services.updateOwnerProfile(profileUpdate(form));
  } catch (err) {
    return { shown: null, error: failureText(err, formatMessage(m.failed)) };
  }
  if (updated.error) return { shown: null, error: failureText(updated.error, formatMessage(m.failed)) };
  const shown = { ...form, email: accountEmail };
  try {
    await services.writeSetting(settingFromProfile(form, accountEmail));
  } catch (err) {
    return { shown, error: failureText(err, formatMessage(m.failed)) };
  }
  return { shown, error: null };
}
