import { PendingScreen } from '@/components/pending-screen';

export function CustomersScreen() {
  return <PendingScreen title="Register Customer" description="Manage your customers. Use the pencil icon to edit a row." />;
}
