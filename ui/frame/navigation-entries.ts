import {
  CalendarDaysIcon,
  ClipboardListIcon,
  FileChartColumnIncreasingIcon,
  FishIcon,
  HistoryIcon,
  LayoutDashboardIcon,
  PackageIcon,
  ReceiptIcon,
  SettingsIcon,
  ShoppingCartIcon,
  UserPlusIcon,
  UsersIcon,
  WalletIcon,
  WavesIcon,
  WheatIcon,
  type LucideIcon,
} from 'lucide-react';

export interface NavigationEntry {
  title: string;
  url: string;
  icon: LucideIcon;
  ownerOnly?: boolean;
}

export const DASHBOARD_ENTRY: NavigationEntry = { title: 'Dashboard', url: '/', icon: LayoutDashboardIcon };
export const REGISTER_GROUP_ICON = ClipboardListIcon;

/** Shown inside the Register group under their own names (not translated). */
export const REGISTER_ENTRIES: readonly NavigationEntry[] = [
  { title: 'Register Items', url: '/register/items', icon: PackageIcon },
  { title: 'Register Vendors', url: '/register/vendors', icon: UsersIcon },
  { title: 'Register Pond', url: '/register/ponds', icon: WavesIcon },
  { title: 'Register Product', url: '/register/products', icon: FishIcon },
  { title: 'Register Customer', url: '/register/customers', icon: UserPlusIcon },
];

/** Titles go through the translation function. */
export const MAIN_ENTRIES: readonly NavigationEntry[] = [
  { title: 'Purchase', url: '/purchase', icon: ShoppingCartIcon },
  { title: 'Feed Allocation', url: '/feed', icon: WheatIcon },
  { title: "Day's Entries", url: '/day', icon: CalendarDaysIcon },
  { title: 'Sales', url: '/sales', icon: ReceiptIcon },
  { title: 'Expenses', url: '/expenses', icon: WalletIcon },
  { title: 'Report', url: '/report', icon: FileChartColumnIncreasingIcon },
  { title: 'Journal', url: '/journal', icon: HistoryIcon, ownerOnly: true },
  { title: 'Settings', url: '/settings', icon: SettingsIcon, ownerOnly: true },
];

export function isRegisterPath(path: string): boolean {
  return path.startsWith('/register');
}

/** Only an exact match counts, so the dashboard ("/") is not active on every screen. */
export function isActiveEntry(path: string, entry: NavigationEntry): boolean {
  return path === entry.url;
}
