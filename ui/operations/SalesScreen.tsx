import { PendingScreen } from '@/components/pending-screen';

export function SalesScreen() {
  return <PendingScreen title="Sales" description="Record customer sales. Use the Edit button to modify an entire sale." />;
}
