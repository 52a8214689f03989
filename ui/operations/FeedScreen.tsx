import { PendingScreen } from '@/components/pending-screen';

export function FeedScreen() {
  return <PendingScreen title="Feed Allocation" description="Track feed used. Use the pencil icon to edit a row." />;
}
