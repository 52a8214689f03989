import { BrowserRouter } from 'react-router';
import { Toaster } from '@/components/sonner';
import { MountGuard } from './MountGuard';
import { AppRoutes, SignedOutRoutes, startDashboardEarly } from './routes';
import { SessionGate } from './SessionGate';

startDashboardEarly();

/** The whole interface. The notification area sits above the gate so the sign-in screen can use it too. */
export function App() {
  return (
    <MountGuard>
      <BrowserRouter>
        <Toaster />
        <SessionGate signedOut={<SignedOutRoutes />}>
          <AppRoutes />
        </SessionGate>
      </BrowserRouter>
    </MountGuard>
  );
}
