import { BrowserRouter } from 'react-router';
import { Toaster } from '@/components/sonner';
import { LanguageProvider } from '@/i18n/LanguageProvider';
import { LoadingPlaceholder } from './LoadingPlaceholder';
import { MountGuard } from './MountGuard';
import { AppRoutes, SignedOutRoutes, startDashboardEarly } from './routes';
import { SessionGate } from './SessionGate';

startDashboardEarly();

/**
 * The whole interface. The notification area sits above the gate so the sign-in screen can use it
 * too; the language is the device's, so the sign-in screen is in it as well.
 */
export function App() {
  return (
    <MountGuard>
      <LanguageProvider fallback={<LoadingPlaceholder />}>
        <BrowserRouter>
          <Toaster />
          <SessionGate signedOut={<SignedOutRoutes />}>
            <AppRoutes />
          </SessionGate>
        </BrowserRouter>
      </LanguageProvider>
    </MountGuard>
  );
}
