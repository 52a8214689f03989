import * as React from 'react';
import { Navigate } from 'react-router';
import { getStaffSession } from '@/accounts/staff';

/** Settings belong to the owner: while a staff session is stored, the route sends the user home. */
export function OwnerOnlyRoute({ children }: { children: React.ReactNode }) {
  if (getStaffSession()) return <Navigate to="/" replace />;
  return <>{children}</>;
}
