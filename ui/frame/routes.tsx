import { Navigate, Route, Routes } from 'react-router';
import { AppLayout } from './AppLayout';
import { NotFoundPage } from './NotFoundPage';
import { OwnerOnlyRoute } from './OwnerOnlyRoute';
import {
  CustomersScreen,
  DashboardScreen,
  FeedScreen,
  ItemsScreen,
  PondsScreen,
  ProductsScreen,
  PurchaseScreen,
  ReportScreen,
  SalesScreen,
  SettingsScreen,
  VendorsScreen,
} from './pending-screens';
import { SignInScreen } from '@/accounts/sign-in/SignInScreen';

/** Without a session every path shows the sign-in screen; the address is left as it is. */
export function SignedOutRoutes() {
  return (
    <Routes>
      <Route path="*" element={<SignInScreen />} />
    </Routes>
  );
}

export function AppRoutes() {
  return (
    <Routes>
      <Route path="/auth" element={<SignInScreen />} />
      <Route element={<AppLayout />}>
        <Route index element={<DashboardScreen />} />
        <Route path="purchase" element={<PurchaseScreen />} />
        <Route path="feed" element={<FeedScreen />} />
        <Route path="sales" element={<SalesScreen />} />
        <Route path="report" element={<ReportScreen />} />
        <Route
          path="settings"
          element={
            <OwnerOnlyRoute>
              <SettingsScreen />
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
