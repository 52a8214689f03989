import { CalendarIcon, UserPlusIcon } from 'lucide-react';
import * as React from 'react';
import { Button } from '@/components/button';
import { Calendar } from '@/components/calendar';
import type { RegisterColumn } from '@/components/register-table';
import { FormField, TextAreaField, TextField } from '@/components/form-fields';
import { Popover, PopoverContent, PopoverTrigger } from '@/components/popover';
import { mediumDate } from '@/data/date-format';
import type { Customer } from '@/data/records';
import { canSaveCustomer, clearCustomerForm, CUSTOMER_FIELDS, customerFormOf, customerToWrite, pickCustomerDay, type CustomerForm } from './customers';
import { useBalances } from './balance-column';
import { RegisterScreen, type RegisterTexts } from './RegisterScreen';
import { LABELS } from '@/i18n/labels';
import { useLanguage, type Translate } from '@/i18n/LanguageProvider';
import { defineMessages } from '@/i18n/messages';

const m = defineMessages({
  description: { id: 'reg.customers.description', defaultMessage: 'Manage your customers. Use the pencil icon to edit a row.' },
  newLabel: { id: 'reg.customers.new', defaultMessage: 'New Customer' },
  emptyText: { id: 'reg.customers.empty', defaultMessage: 'No customers registered yet.' },
  editTitle: { id: 'reg.customers.editTitle', defaultMessage: 'Edit Customer' },
  added: { id: 'reg.customers.added', defaultMessage: 'Customer registered' },
  updated: { id: 'reg.customers.updated', defaultMessage: 'Customer updated' },
  deleted: { id: 'reg.customers.deleted', defaultMessage: 'Customer deleted' },
  confirmDelete: { id: 'reg.customers.confirmDelete', defaultMessage: 'Delete this customer?' },
  gone: { id: 'reg.customers.gone', defaultMessage: 'This customer no longer exists; it was deleted meanwhile.' },
  address: { id: 'reg.customers.address', defaultMessage: 'Address' },
  fullName: { id: 'reg.customers.fullName', defaultMessage: 'Full name' },
  phoneNumber: { id: 'reg.customers.phoneNumber', defaultMessage: 'Phone number' },
});

const TEXTS: RegisterTexts = { ...m, title: LABELS['Register Customer'], tableLabel: LABELS.Customers, createTitle: LABELS['Register Customer'] };

const columnsIn = (t: Translate): RegisterColumn<Customer>[] => [
  { key: 'date', header: t('Date'), fold: 1, cell: (customer) => mediumDate(customer.createdAt) },
  { key: 'name', header: t(CUSTOMER_FIELDS.name), cellClassName: 'font-medium', cell: (customer) => customer.name },
  {
    key: 'address',
    header: t(m.address),
    fold: 2,
    wrap: true,
    value: (customer) => customer.address,
    cell: (customer) => <span title={customer.address}>{customer.address}</span>,
  },
  { key: 'phone', header: t(CUSTOMER_FIELDS.phone), fold: 4, cell: (customer) => customer.phone },
  { key: 'email', header: t('Email'), fold: 3, cell: (customer) => customer.email },
];

/** The date of the form: a button showing the chosen day that opens a one-month calendar. */
function DateField({ value, onChange }: { value: number; onChange: (value: number) => void }) {
  const [open, setOpen] = React.useState(false);
  const { t } = useLanguage();
  return (
    <FormField label={t('Date')}>
      {(id) => (
        <Popover open={open} onOpenChange={setOpen}>
          <PopoverTrigger asChild>
            <Button id={id} type="button" variant="outline" className="w-full justify-start font-normal">
              <CalendarIcon aria-hidden />
              {mediumDate(value)}
            </Button>
          </PopoverTrigger>
          <PopoverContent align="start" className="w-auto p-0">
            <Calendar
              mode="single"
              required
              selected={new Date(value)}
              defaultMonth={new Date(value)}
              onSelect={(day: Date | undefined) => {
                onChange(pickCustomerDay(value, day));
                setOpen(false);
              }}
            />
          </PopoverContent>
        </Popover>
      )}
    </FormField>
  );
}

export function CustomersScreen() {
  const { t } = useLanguage();
  const columns = React.useMemo(() => columnsIn(t), [t]);
  const balances = useBalances('received', columns);
  return (
    <RegisterScreen<'customers', CustomerForm>
      store="customers"
      texts={TEXTS}
      icon={UserPlusIcon}
      clearForm={clearCustomerForm}
      formOf={customerFormOf}
      canSave={canSaveCustomer}
      toWrite={customerToWrite}
      columns={balances.columns}
      figuresLoading={balances.loading}
      rowActions={balances.rowAction}
      aboveTable={balances.card}
      renderFields={({ form, setField }) => (
        <>
          <div className="grid grid-cols-2 gap-4">
            <TextField label={t(CUSTOMER_FIELDS.name)} placeholder={t(m.fullName)} value={form.name} onValueChange={(v) => setField('name', v)} autoFocus />
            <DateField value={form.date} onChange={(v) => setField('date', v)} />
          </div>
          <TextAreaField label={t(m.address)} placeholder={t(m.address)} value={form.address} onValueChange={(v) => setField('address', v)} />
          <div className="grid grid-cols-2 gap-4">
            <TextField label={t(CUSTOMER_FIELDS.phone)} type="tel" placeholder={t(m.phoneNumber)} value={form.phone} onValueChange={(v) => setField('phone', v)} />
            <TextField label={t('Email')} type="email" placeholder="customer@example.com" value={form.email} onValueChange={(v) => setField('email', v)} />
          </div>
        </>
      )}
    >
      {balances.dialog}
    </RegisterScreen>
  );
}
