import { PendingScreen } from '@/components/pending-screen';

export function PurchaseScreen() {
  return <PendingScreen title="Purchase" description="Invoiced batch entries from your vendors." />;
}
