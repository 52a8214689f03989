import { SearchIcon } from 'lucide-react';
import { Input } from './input';
import { cn } from './utils';

/** A list's search field: a magnifier at its start, named for what it searches. */
export function SearchBox({ label, placeholder, value, onChange, className }: { label: string; placeholder: string; value: string; onChange: (value: string) => void; className?: string }) {
  return (
    <div className={cn('relative w-full max-w-xs', className)}>
      <SearchIcon aria-hidden className="pointer-events-none absolute start-2.5 top-1/2 size-4 -translate-y-1/2 text-muted-foreground" />
      <Input type="search" aria-label={label} placeholder={placeholder} className="ps-8" value={value} onChange={(event) => onChange(event.target.value)} />
    </div>
  );
}
