/** The header names the open branch, else the company of this branch's settings, else the product. */
export function headerTitle(branchName: string | undefined, companyName: string | undefined): string {
  const branch = branchName?.trim() ?? '';
  if (branch) return branch;
  const company = companyName?.trim() ?? '';
  return company || 'Pondwise';
}
