import { Link } from 'react-router';
import { HomeIcon } from 'lucide-react';
import { Button } from '@/components/button';

export function NotFoundPage() {
  return (
    <div className="flex flex-1 flex-col items-center justify-center gap-3 px-6 py-16 text-center">
      <p className="text-8xl font-extrabold tracking-tight text-primary/80">404</p>
      <h1 className="text-2xl font-semibold">Page not found</h1>
      <p className="max-w-sm text-sm text-muted-foreground">The page you're looking for doesn't exist.</p>
      <Button asChild className="mt-3">
        <Link to="/">
          <HomeIcon aria-hidden />
          Go home
        </Link>
      </Button>
    </div>
  );
}
