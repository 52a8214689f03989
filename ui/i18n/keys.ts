/** The English texts that have translations, in table order. English texts are the keys of every table. */
export const TRANSLATION_KEYS = [
  'Dashboard', 'Register', 'Purchase', 'Feed Allocation', 'Sales', 'Report', 'Reports', 'Settings', 'Menu',
  'Sign out', 'Sign in', 'Logout', 'Home', 'Back', 'Save', 'Cancel', 'Delete', 'Edit', 'Add', 'New', 'Update',
  'Search', 'Filter', 'Export', 'Import', 'Print', 'Download', 'Upload', 'Refresh', 'Close', 'Confirm', 'Yes', 'No',
  'Submit', 'Reset', 'Apply', 'Continue', 'Next', 'Previous', 'Name', 'Date', 'Quantity', 'Price', 'Total',
  'Subtotal', 'Amount', 'Status', 'Type', 'Category', 'Description', 'Customer', 'Supplier', 'Product', 'Item',
  'Items', 'Pond', 'Ponds', 'Fish', 'Feed', 'Stock', 'Unit', 'Notes', 'Actions', 'Branch', 'Branches', 'Customers',
  'Suppliers', 'Products', 'Today', 'Yesterday', 'This Week', 'This Month', 'This Year', 'Revenue', 'Profit',
  'Expense', 'Expenses', 'Inventory', 'Overview', 'Summary', 'Low Stock', 'Out of Stock', 'Expiring', 'Expired',
  'Email', 'Password', 'Forgot password?', 'Reset password', 'Create account', 'Loading', 'No data', 'Language',
] as const;

export type TranslationKey = (typeof TRANSLATION_KEYS)[number];

/** A full table: the type rejects a missing or an extra key. */
export type TranslationTable = Record<TranslationKey, string>;
