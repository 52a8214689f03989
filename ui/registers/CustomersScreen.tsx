import { CalendarIcon, UserPlusIcon } from 'lucide-react';
import * as React from 'react';
import { Button } from '@/components/button';
import { Calendar } from '@/components/calendar';
import type { RegisterColumn } from '@/components/register-table';
import { FormField, TextAreaField, TextField } from '@/components/form-fields';
import { Popover, PopoverContent, PopoverTrigger } from '@/components/popover';
import { mediumDate } from '@/data/date-format';
import type { Customer } from '@/data/records';
import { canSaveCustomer, clearCustomerForm, customerFormOf, customerToWrite, pickCustomerDay, type CustomerForm } from './customers';
import { useBalances } from './balance-column';
import { RegisterScreen, type RegisterTexts } from './RegisterScreen';

const TEXTS: RegisterTexts = {
  title: 'Register Customer',
  description: 'Manage your customers. Use the pencil icon to edit a row.',
  newLabel: 'New Customer',
  tableLabel: 'Customers',
  emptyText: 'No customers registered yet.',
  createTitle: 'Register Customer',
  editTitle: 'Edit Customer',
  added: 'Customer registered',
  updated: 'Customer updated',
  deleted: 'Customer deleted',
  confirmDelete: 'Delete this customer?',
  gone: 'This customer no longer exists; it was deleted meanwhile.',
};

const COLUMNS: RegisterColumn<Customer>[] = [
  { key: 'date', header: 'Date', fold: 1, cell: (customer) => mediumDate(customer.createdAt) },
  { key: 'name', header: 'Name', cellClassName: 'font-medium', cell: (customer) => customer.name },
  {
    key: 'address',
    header: 'Address',
    fold: 2,
    wrap: true,
    value: (customer) => customer.address,
    cell: (customer) => <span title={customer.address}>{customer.address}</span>,
  },
  { key: 'phone', header: 'Phone', fold: 4, cell: (customer) => customer.phone },
  { key: 'email', header: 'Email', fold: 3, cell: (customer) => customer.email },
];

/** The date of the form: a button showing the chosen day that opens a one-month calendar. */
function DateField({ value, onChange }: { value: number; onChange: (value: number) => void }) {
  const [open, setOpen] = React.useState(false);
  return (
    <FormField label="Date">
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
  const balances = useBalances('received', COLUMNS);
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
            <TextField label="Name" placeholder="Full name" value={form.name} onValueChange={(v) => setField('name', v)} autoFocus />
            <DateField value={form.date} onChange={(v) => setField('date', v)} />
          </div>
          <TextAreaField label="Address" placeholder="Address" value={form.address} onValueChange={(v) => setField('address', v)} />
          <div className="grid grid-cols-2 gap-4">
            <TextField label="Phone" type="tel" placeholder="Phone number" value={form.phone} onValueChange={(v) => setField('phone', v)} />
            <TextField label="Email" type="email" placeholder="customer@example.com" value={form.email} onValueChange={(v) => setField('email', v)} />
          </div>
        </>
      )}
    >
      {balances.dialog}
    </RegisterScreen>
  );
}
