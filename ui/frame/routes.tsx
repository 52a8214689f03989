import * as React from 'react';
import { Navigate, Route, Routes } from 'react-router';
import { AppLayout } from './AppLayout';
import { deferred, usePreloaded } from '@/components/deferred';
import { LoadingPlaceholder } from './LoadingPlaceholder';
import { NotFoundPage } from './NotFoundPage';
import { OwnerOnlyRoute } from './OwnerOnlyRoute';
import { SignInScreen } from '@/accounts/sign-in/SignInScreen';
import { getActiveUserId, getCurrentBranchId } from '@/data/branch-registry';
import { loadReportCompanyName } from '@/reporting/report-company';
import { readDashboardAhead } from '@/reporting/use-dashboard-records';

// Every area's screens load when their route is first opened, so the first paint needs only the
// entry script, the frame and the sign-in screen. Each chunk stays in the embedded bundle. Once
// signed in and idle, the others load ahead, so a screen's first open need not wait for its code.
function screen<M>(load: () => Promise<M>, name: keyof M) {
  return deferred(load, (module) => module[name] as React.ComponentType<object>, <LoadingPlaceholder />);
}

const DashboardScreen = screen(() => import('@/reporting/DashboardScreen'), 'DashboardScreen');
const ReportScreen = screen(() => import('@/reporting/ReportScreen'), 'ReportScreen');
const PurchaseScreen = screen(() => import('@/operations/PurchaseScreen'), 'PurchaseScreen');
const FeedScreen = screen(() => import('@/operations/FeedScreen'), 'FeedScreen');
const DayEntriesScreen = screen(() => import('@/operations/DayEntriesScreen'), 'DayEntriesScreen');
const SalesScreen = screen(() => import('@/operations/SalesScreen'), 'SalesScreen');
const ExpensesScreen = screen(() => import('@/operations/ExpensesScreen'), 'ExpensesScreen');
const ItemsScreen = screen(() => import('@/registers/ItemsScreen'), 'ItemsScreen');
const ProductsScreen = screen(() => import('@/registers/ProductsScreen'), 'ProductsScreen');
const VendorsScreen = screen(() => import('@/registers/VendorsScreen'), 'VendorsScreen');
const PondsScreen = screen(() => import('@/registers/PondsScreen'), 'PondsScreen');
const CustomersScreen = screen(() => import('@/registers/CustomersScreen'), 'CustomersScreen');
const SettingsScreen = screen(() => import('@/admin/SettingsScreen'), 'SettingsScreen');
const JournalScreen = screen(() => import('@/admin/JournalScreen'), 'JournalScreen');

/**
 * A page that starts at the dashboard with a session kept from before loads the dashboard's code
 * and reads its stores while the session and the branch are still being checked. Nothing is shown
 * before the checks pass; a different user or branch reloads the page, dropping what was read.
 */
export function startDashboardEarly(): void {
  if (window.location.pathname !== '/' || !getActiveUserId() || getCurrentBranchId() === null) return;
  DashboardScreen.preload().catch(() => undefined);
  readDashboardAhead();
}

const SCREENS = [
  DashboardScreen,
  PurchaseScreen,
  SalesScreen,
  FeedScreen,
  ExpensesScreen,
  DayEntriesScreen,
  ItemsScreen,
  ProductsScreen,
  VendorsScreen,
  PondsScreen,
  CustomersScreen,
  ReportScreen,
  SettingsScreen,
  JournalScreen,
];

/** Without a session every path shows the sign-in screen; the address is left as it is. */
export function SignedOutRoutes() {
  return (
    <Routes>
      <Route path="*" element={<SignInScreen />} />
    </Routes>
  );
}

export function AppRoutes() {
  usePreloaded(SCREENS);
  // Reports print the company name as it was when the signed-in interface started. Signed out,
  // no business store is opened at all.
  React.useEffect(() => void loadReportCompanyName(), []);
  return (
    <Routes>
      <Route path="/auth" element={<SignInScreen />} />
      {/* The entry page's own address is the dashboard's: a load of it never lands on the 404 page. */}
      <Route path="/index.html" element={<Navigate to="/" replace />} />
      <Route element={<AppLayout />}>
        <Route index element={<DashboardScreen />} />
        <Route path="purchase" element={<PurchaseScreen />} />
        <Route path="feed" element={<FeedScreen />} />
        <Route path="day" element={<DayEntriesScreen />} />
        <Route path="sales" element={<SalesScreen />} />
        <Route path="expenses" element={<ExpensesScreen />} />
        <Route path="report" element={<ReportScreen />} />
        <Route
          path="settings"
          element={
            <OwnerOnlyRoute>
              <SettingsScreen />
            </OwnerOnlyRoute>
          }
        />
        <Route
          path="journal"
          element={
            <OwnerOnlyRoute>
              <JournalScreen />
            </OwnerOnlyRoute>
          }
        />
        <Route path="register">
          <Route index element={<Navigate to="/register/items" replace />} />
          <Route path="items" element={<ItemsScreen />} />
          <Route path="products" element={<ProductsScreen />} />
          <Route path="vendors" element={<VendorsScreen />} />
          <Route path="ponds" element={<PondsScreen />} />
          <Route path="customers" element={<CustomersScreen />} />
        </Route>
        <Route path="*" element={<NotFoundPage />} />
      </Route>
    </Routes>
  );
}
