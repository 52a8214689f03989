// What the branch list shows for each branch, and what creating one sends to the registry.

import type { Branch } from '@/data/branch-registry';
import { formatMessage } from '@/i18n/catalogue';
import { defineMessages } from '@/i18n/messages';

const m = defineMessages({
  noAddress: { id: 'admin.branches.noAddress', defaultMessage: 'No address' },
  contact: { id: 'admin.branches.contact', defaultMessage: '{address} • {phone}' },
  nameRequired: { id: 'admin.branches.nameRequired', defaultMessage: 'Branch name is required' },
  created: { id: 'admin.branches.created', defaultMessage: 'Branch "{name}" created' },
});

export interface BranchRow {
  primary: boolean;
  /** The branch this page load works in: marked Active and offered no Switch. */
  active: boolean;
  /** The grey line under the name: the address or "No address", then the phone when there is one. */
  contact: string;
}

export function branchRow(branch: Pick<Branch, 'id' | 'address' | 'phone' | 'isPrimary'>, currentId: number | null): BranchRow {
  const address = branch.address ? branch.address : formatMessage(m.noAddress);
  return {
    primary: branch.isPrimary === true,
    active: currentId !== null && branch.id === currentId,
    contact: branch.phone ? formatMessage(m.contact, { address, phone: branch.phone }) : address,
  };
}

export interface NewBranchForm {
  name: string;
  address: string;
  phone: string;
  email: string;
}

export const EMPTY_NEW_BRANCH: NewBranchForm = { name: '', address: '', phone: '', email: '' };

export type NewBranchRequest = { ok: true; branch: NewBranchForm } | { ok: false; message: string };

/** The four texts trimmed, or the reason the branch cannot be created. */
export function newBranchRequest(form: NewBranchForm): NewBranchRequest {
  const branch = {
    name: form.name.trim(),
    address: form.address.trim(),
    phone: form.phone.trim(),
    email: form.email.trim(),
  };
  if (branch.name === '') return { ok: false, message: formatMessage(m.nameRequired) };
  return { ok: true, branch };
}

export function branchCreatedMessage(name: string): string {
  return formatMessage(m.created, { name });
}
