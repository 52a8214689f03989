import { beforeEach, describe, expect, it, vi } from 'vitest';
import { openBusinessStore } from '@/data/db';
import { freshEnvironment } from '@/data/test-support';

// The name is read once per module instance, as once per running interface.
async function freshModule() {
  vi.resetModules();
  return import('./report-company');
}

const profile = (companyName: string) => ({ companyName, address: '', phone: '', email: '' });

beforeEach(() => {
  freshEnvironment();
});

describe('report company name', () => {
  it.each([
    { records: [], name: 'Pondwise' },
    { records: [profile('')], name: 'Pondwise' },
    { records: [profile('Lagos Fish Farms'), profile('Second')], name: 'Lagos Fish Farms' },
  ])('is $name for profiles $records', async ({ records, name }) => {
    const store = openBusinessStore('FishPondDB_company');
    await store.settings.bulkAdd(records);
    const company = await freshModule();
    expect(company.reportCompanyName()).toBe('Pondwise');
    await company.loadReportCompanyName(store);
    expect(company.reportCompanyName()).toBe(name);
    store.close();
  });

  it('keeps the name read at start-up when the profile changes later', async () => {
    const store = openBusinessStore('FishPondDB_company');
    const id = await store.settings.add(profile('Old Name'));
    const company = await freshModule();
    await company.loadReportCompanyName(store);
    await store.settings.update(id, { companyName: 'New Name' });
    await company.loadReportCompanyName(store);
    expect(company.reportCompanyName()).toBe('Old Name');
    store.close();
  });

  it('keeps "Pondwise" when the read fails', async () => {
    const store = openBusinessStore('FishPondDB_company');
    const company = await freshModule();
    vi.spyOn(store.settings, 'toCollection').mockImplementation(() => {
      throw new Error('store closed');
    });
    await expect(company.loadReportCompanyName(store)).resolves.toBeUndefined();
    expect(company.reportCompanyName()).toBe('Pondwise');
  });
});
