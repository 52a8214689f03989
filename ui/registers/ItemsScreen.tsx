import { PendingScreen } from '@/components/pending-screen';

export function ItemsScreen() {
  return <PendingScreen title="Register Items" description="Catalog of all inventory items. Quantity & cost are derived from purchases." />;
}
