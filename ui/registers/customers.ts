// The customers register's form rules. A customer's date is part of the form: it starts as the
// moment the form was cleared, and a picked day sets it to that day's start.

import { isSameDay, startOfDay } from 'date-fns';
import { emptyProblem, isFilled } from '@/components/decimal-entry';
import type { Customer, NewCustomer } from '@/data/records';
import { formatMessage } from '@/i18n/catalogue';
import { defineMessages } from '@/i18n/messages';

/** The form's labels, also named by its problems. */
export const CUSTOMER_FIELDS = defineMessages({
  name: { id: 'reg.customers.name', defaultMessage: 'Name' },
  phone: { id: 'reg.customers.phone', defaultMessage: 'Phone' },
});

export interface CustomerForm {
  name: string;
  address: string;
  phone: string;
  email: string;
  /** Milliseconds. */
  date: number;
}

export const clearCustomerForm = (now: number = Date.now()): CustomerForm => ({ name: '', address: '', phone: '', email: '', date: now });

export const customerFormOf = (customer: Customer): CustomerForm => ({
  name: customer.name,
  address: customer.address ?? '',
  phone: customer.phone,
  email: customer.email ?? '',
  date: customer.createdAt,
});

/** What keeps the form from being saved; the dialog's save button is enabled only without any. */
export function customerProblems(form: CustomerForm): string[] {
  const problems: string[] = [];
  if (!isFilled(form.name)) problems.push(emptyProblem(formatMessage(CUSTOMER_FIELDS.name)));
  if (!isFilled(form.phone)) problems.push(emptyProblem(formatMessage(CUSTOMER_FIELDS.phone)));
  return problems;
}

export const canSaveCustomer = (form: CustomerForm): boolean => customerProblems(form).length === 0;

/** The date after a day was picked: that day at 00:00, unless it is the day already chosen. */
export function pickCustomerDay(current: number, picked: Date | undefined): number {
  if (!picked || isSameDay(picked, current)) return current;
  return startOfDay(picked).getTime();
}

export const customerToWrite = (form: CustomerForm): NewCustomer => ({
  name: form.name.trim(),
  address: form.address.trim(),
  phone: form.phone.trim(),
  email: form.email.trim(),
  createdAt: form.date,
});
