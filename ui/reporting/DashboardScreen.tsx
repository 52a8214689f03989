import { PendingScreen } from '@/components/pending-screen';

export function DashboardScreen() {
  return <PendingScreen title="Dashboard" description="Live overview of your fish pond business." />;
}
