import { PendingScreen } from '@/components/pending-screen';

export function ProductsScreen() {
  return <PendingScreen title="Register Product" description="Product in this case are fishes in the pool. Tracks Total, Sold, Dead and Remaining stock." />;
}
