import { PendingScreen } from '@/components/pending-screen';

export function PondsScreen() {
  return <PendingScreen title="Register Ponds" description="All ponds in your business." />;
}
