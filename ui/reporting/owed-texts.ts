// The texts of money owed on the registers: the owed card, the ageing table and their exports.

import { defineMessages } from '@/i18n/messages';

export const OWED_TEXTS = defineMessages({
  owedToYou: { id: 'report.owed.owedToYou', defaultMessage: 'Owed to you' },
  youOwe: { id: 'report.owed.youOwe', defaultMessage: 'You owe' },
  owedToYouByAge: { id: 'report.owed.owedToYouByAge', defaultMessage: 'Owed to you by age' },
  youOweByAge: { id: 'report.owed.youOweByAge', defaultMessage: 'You owe by age' },
  ageing: { id: 'report.owed.ageing', defaultMessage: 'Ageing', description: 'Names the ageing table\'s export buttons: "Ageing CSV"' },
  payments: { id: 'report.owed.payments', defaultMessage: 'Payments', description: 'Names the payments\' export buttons: "Payments CSV"' },
  nothingDue: { id: 'report.owed.nothingDue', defaultMessage: 'Nothing is due.' },
  customer: { id: 'report.owed.customer', defaultMessage: 'Customer' },
  vendor: { id: 'report.owed.vendor', defaultMessage: 'Vendor' },
  currency: { id: 'report.owed.currency', defaultMessage: 'Currency' },
  balance: { id: 'report.owed.balance', defaultMessage: 'Balance' },
  oldest: { id: 'report.owed.oldest', defaultMessage: 'Oldest (days overdue)' },
  date: { id: 'report.owed.date', defaultMessage: 'Date' },
  invoice: { id: 'report.owed.invoice', defaultMessage: 'Invoice' },
  amount: { id: 'report.owed.amount', defaultMessage: 'Amount' },
  method: { id: 'report.owed.method', defaultMessage: 'Method' },
  reference: { id: 'report.owed.reference', defaultMessage: 'Reference' },
  note: { id: 'report.owed.note', defaultMessage: 'Note' },
});
