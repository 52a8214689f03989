import { UsersIcon } from 'lucide-react';
import type { RegisterColumn } from '@/components/register-table';
import { FormField, PickList, TextAreaField, TextField } from '@/components/form-fields';
import { Input } from '@/components/input';
import type { Vendor } from '@/data/records';
import { PHONE_CODES, phoneCodeOptionLabel } from '@/data/units';
import { useBalances } from './balance-column';
import { RegisterScreen, type RegisterTexts } from './RegisterScreen';
import { canSaveVendor, clearVendorForm, vendorFormOf, vendorPhoneText, vendorToWrite, type VendorForm } from './vendors';

const TEXTS: RegisterTexts = {
  title: 'Register Vendors',
  description: 'All registered vendors.',
  newLabel: 'New Vendor',
  tableLabel: 'Vendors',
  emptyText: 'No vendors registered yet.',
  createTitle: 'Register New Vendor',
  editTitle: 'Edit Vendor',
  added: 'Vendor registered',
  updated: 'Vendor updated',
  deleted: 'Vendor deleted',
  confirmDelete: 'Delete this vendor?',
  gone: 'This vendor no longer exists; it was deleted meanwhile.',
};

const PHONE_CODE_OPTIONS = PHONE_CODES.map((code) => ({ value: code.code, label: phoneCodeOptionLabel(code) }));

const COLUMNS: RegisterColumn<Vendor>[] = [
  { key: 'name', header: 'Name', cellClassName: 'font-medium', cell: (vendor) => vendor.name },
  { key: 'phone', header: 'Phone', fold: 3, cell: vendorPhoneText },
  { key: 'email', header: 'Email', fold: 2, cell: (vendor) => vendor.email },
  {
    key: 'address',
    header: 'Address',
    fold: 1,
    wrap: true,
    value: (vendor) => vendor.address,
    cell: (vendor) => <span title={vendor.address}>{vendor.address}</span>,
  },
];

export function VendorsScreen() {
  const balances = useBalances('paid', COLUMNS);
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
          <TextField label="Vendor Name" placeholder="Vendor name" value={form.name} onValueChange={(v) => setField('name', v)} autoFocus />
          <TextAreaField label="Address" rows={2} placeholder="Vendor address" value={form.address} onValueChange={(v) => setField('address', v)} />
          <FormField label="Phone Number">
            {(id) => (
              <div className="flex gap-2">
                <PickList
                  aria-label="Calling code"
                  className="w-32 shrink-0"
                  value={form.phoneCode}
                  onValueChange={(v) => setField('phoneCode', v)}
                  options={PHONE_CODE_OPTIONS}
                />
                <Input id={id} type="tel" placeholder="8012345678" value={form.phone} onChange={(event) => setField('phone', event.target.value)} />
              </div>
            )}
          </FormField>
          <TextField label="Email" type="email" placeholder="sales@vendor.example" value={form.email} onValueChange={(v) => setField('email', v)} />
        </>
      )}
    >
      {balances.dialog}
    </RegisterScreen>
  );
}
