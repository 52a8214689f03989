import { PendingScreen } from '@/components/pending-screen';

export function ReportScreen() {
  return <PendingScreen title="Report" description="Filter, total, and export your records as PDF." />;
}
