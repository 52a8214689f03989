import { UsersIcon } from 'lucide-react';
import type { RegisterColumn } from '@/components/register-table';
import { FormField, PickList, TextAreaField, TextField } from '@/components/form-fields';
import { Input } from '@/components/input';
import type { Vendor } from '@/data/records';
import { PHONE_CODES, phoneCodeOptionLabel } from '@/data/units';
import { useBalances } from './balance-column';
import { RegisterScreen, type RegisterTexts } from './RegisterScreen';
import { canSaveVendor, clearVendorForm, VENDOR_FIELDS, vendorFormOf, vendorPhoneText, vendorToWrite, type VendorForm } from './vendors';
import * as React from 'react';
import { LABELS } from '@/i18n/labels';
import { useLanguage, type Translate } from '@/i18n/LanguageProvider';
import { defineMessages } from '@/i18n/messages';

const m = defineMessages({
  description: { id: 'reg.vendors.description', defaultMessage: 'All registered vendors.' },
  newLabel: { id: 'reg.vendors.new', defaultMessage: 'New Vendor' },
  tableLabel: { id: 'reg.vendors.tableLabel', defaultMessage: 'Vendors' },
  emptyText: { id: 'reg.vendors.empty', defaultMessage: 'No vendors registered yet.' },
  createTitle: { id: 'reg.vendors.createTitle', defaultMessage: 'Register New Vendor' },
  editTitle: { id: 'reg.vendors.editTitle', defaultMessage: 'Edit Vendor' },
  added: { id: 'reg.vendors.added', defaultMessage: 'Vendor registered' },
  updated: { id: 'reg.vendors.updated', defaultMessage: 'Vendor updated' },
  deleted: { id: 'reg.vendors.deleted', defaultMessage: 'Vendor deleted' },
  confirmDelete: { id: 'reg.vendors.confirmDelete', defaultMessage: 'Delete this vendor?' },
  gone: { id: 'reg.vendors.gone', defaultMessage: 'This vendor no longer exists; it was deleted meanwhile.' },
  phoneHead: { id: 'reg.vendors.phoneHead', defaultMessage: 'Phone' },
  namePlaceholder: { id: 'reg.vendors.namePlaceholder', defaultMessage: 'Vendor name' },
  addressPlaceholder: { id: 'reg.vendors.addressPlaceholder', defaultMessage: 'Vendor address' },
  callingCode: { id: 'reg.vendors.callingCode', defaultMessage: 'Calling code' },
});

const TEXTS: RegisterTexts = { ...m, title: LABELS['Register Vendors'] };

const PHONE_CODE_OPTIONS = PHONE_CODES.map((code) => ({ value: code.code, label: phoneCodeOptionLabel(code) }));

const columnsIn = (t: Translate): RegisterColumn<Vendor>[] => [
  { key: 'name', header: t('Name'), cellClassName: 'font-medium', cell: (vendor) => vendor.name },
  { key: 'phone', header: t(m.phoneHead), fold: 3, cell: vendorPhoneText },
  { key: 'email', header: t('Email'), fold: 2, cell: (vendor) => vendor.email },
  {
    key: 'address',
    header: t(VENDOR_FIELDS.address),
    fold: 1,
    wrap: true,
    value: (vendor) => vendor.address,
    cell: (vendor) => <span title={vendor.address}>{vendor.address}</span>,
  },
];

export function VendorsScreen() {
  const { t } = useLanguage();
  const columns = React.useMemo(() => columnsIn(t), [t]);
  const balances = useBalances('paid', columns);
  return (
    <RegisterScreen<'vendors', VendorForm>
      store="vendors"
      texts={TEXTS}
      icon={UsersIcon}
      clearForm={clearVendorForm}
      formOf={vendorFormOf}
      canSave={canSaveVendor}
      toWrite={(form, existing) => vendorToWrite(form, existing?.createdAt ?? Date.now())}
      columns={balances.columns}
      figuresLoading={balances.loading}
      rowActions={balances.rowAction}
      aboveTable={balances.card}
      periodFilter
      renderFields={({ form, setField }) => (
        <>
          <TextField label={t(VENDOR_FIELDS.name)} placeholder={t(m.namePlaceholder)} value={form.name} onValueChange={(v) => setField('name', v)} autoFocus />
          <TextAreaField label={t(VENDOR_FIELDS.address)} rows={2} placeholder={t(m.addressPlaceholder)} value={form.address} onValueChange={(v) => setField('address', v)} />
          <FormField label={t(VENDOR_FIELDS.phone)}>
            {(id) => (
              <div className="flex gap-2">
                <PickList
                  aria-label={t(m.callingCode)}
                  className="w-32 shrink-0"
                  value={form.phoneCode}
                  onValueChange={(v) => setField('phoneCode', v)}
                  options={PHONE_CODE_OPTIONS}
                />
                <Input id={id} type="tel" placeholder="8012345678" value={form.phone} onChange={(event) => setField('phone', event.target.value)} />
              </div>
            )}
          </FormField>
          <TextField label={t(VENDOR_FIELDS.email)} type="email" placeholder="sales@vendor.example" value={form.email} onValueChange={(v) => setField('email', v)} />
        </>
      )}
    >
      {balances.dialog}
    </RegisterScreen>
  );
}
