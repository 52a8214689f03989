import { PendingScreen } from '@/components/pending-screen';

export function VendorsScreen() {
  return <PendingScreen title="Register Vendors" description="All registered vendors." />;
}
