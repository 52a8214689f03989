import { describe, expect, it } from 'vitest';
import { NO_PROFILE, saveCompanyProfile, shownProfile, type ProfileSaveServices, type ProfileValues } from './company-profile';

const metadata = {
  representative_name: 'Ada Reed',
  company_name: 'Blue Lagoon Farms',
  contact_phone: '+44 20 7946 0000',
  country: 'Kenya',
  role: 'President',
  annual_gross_revenue: '$0 - $50,000',
  address: '12 Reed Lane',
};
const account = { email: 'ada@example.test', user_metadata: metadata };
const setting = { companyName: 'Copy Farms', address: '1 Copy Road', phone: '0100' };

describe('the profile card', () => {
  it('shows the account values and its e-mail', () => {
    expect(shownProfile(account, setting)).toEqual({ ...metadata, email: 'ada@example.test' });
  });

  it.each<[string, keyof typeof metadata, string]>([
    ['company name', 'company_name', 'Copy Farms'],
    ['phone', 'contact_phone', '0100'],
    ['address', 'address', '1 Copy Road'],
  ])('an empty %s falls back to the branch copy', (_, key, copy) => {
    for (const empty of [undefined, '', '  ']) {
      const meta: Record<string, unknown> = { ...metadata, [key]: empty };
      expect(shownProfile({ ...account, user_metadata: meta }, setting)[key]).toBe(copy);
    }
  });

  it('other fields have no fall-back; missing or non-text fields read as empty', () => {
    const shown = shownProfile({ email: 'a@b.test', user_metadata: { role: 7 } }, setting);
    expect(shown).toEqual({ ...NO_PROFILE, email: 'a@b.test', company_name: 'Copy Farms', contact_phone: '0100', address: '1 Copy Road' });
    expect(shownProfile({ email: 'a@b.test', user_metadata: {} }, undefined)).toEqual({ ...NO_PROFILE, email: 'a@b.test' });
  });

  it('shows nothing without an account, even with a branch copy', () => {
    expect(shownProfile(null, setting)).toEqual(NO_PROFILE);
  });
});

describe('saving the profile', () => {
  const typed: ProfileValues = {
    representative_name: ' Ada ',
    company_name: '  North Farm  ',
    email: 'typed-over@example.test',
    contact_phone: ' 0200 ',
    country: 'Atlantis ',
    role: '',
    annual_gross_revenue: 'lots',
    address: '  2 Lake Rd\n',
  };

  function record(overrides: Partial<ProfileSaveServices> = {}) {
    const sent: unknown[] = [];
    const written: unknown[] = [];
    const services: ProfileSaveServices = {
      updateOwnerProfile: async (profile) => (sent.push(profile), { error: null }),
      writeSetting: async (fields) => void written.push(fields),
      ...overrides,
    };
    return { sent, written, services };
  }

  it('sends the seven fields as typed and writes the trimmed copy with the account e-mail', async () => {
    const { sent, written, services } = record();
    const outcome = await saveCompanyProfile(typed, 'ada@example.test', services);
    const { email: _ignored, ...seven } = typed;
    expect(sent).toEqual([seven]);
    expect(written).toEqual([{ companyName: 'North Farm', address: '2 Lake Rd', phone: '0200', email: 'ada@example.test' }]);
    expect(outcome).toEqual({ shown: { ...typed, email: 'ada@example.test' }, error: null });
  });

  it('every field may be saved empty', async () => {
    const { written, services } = record();
    const outcome = await saveCompanyProfile(NO_PROFILE, 'ada@example.test', services);
    expect(outcome.error).toBeNull();
    expect(written).toEqual([{ companyName: '', address: '', phone: '', email: 'ada@example.test' }]);
  });

  it.each<[string, Partial<ProfileSaveServices>, string]>([
    ['refused', { updateOwnerProfile: async () => ({ error: { message: 'Failed to fetch' } }) }, 'Failed to fetch'],
    ['refused without text', { updateOwnerProfile: async () => ({ error: { message: '' } }) }, 'Failed to update'],
    ['thrown', { updateOwnerProfile: () => Promise.reject(new TypeError('offline')) }, 'offline'],
  ])('a %s update writes nothing and changes nothing shown', async (_, overrides, error) => {
    const { written, services } = record(overrides);
    expect(await saveCompanyProfile(typed, 'ada@example.test', services)).toEqual({ shown: null, error });
    expect(written).toEqual([]);
  });

  it('a failed copy keeps the updated account shown and reports the failure', async () => {
    const { sent, services } = record({ writeSetting: () => Promise.reject(new Error('QuotaExceededError')) });
    const outcome = await saveCompanyProfile(typed, 'ada@example.test', services);
    expect(sent).toHaveLength(1);
    expect(outcome).toEqual({ shown: { ...typed, email: 'ada@example.test' }, error: 'QuotaExceededError' });
    const silent = record({ writeSetting: () => Promise.reject(new Error('')) });
    expect((await saveCompanyProfile(typed, 'ada@example.test', silent.services)).error).toBe('Failed to update');
  });
});
