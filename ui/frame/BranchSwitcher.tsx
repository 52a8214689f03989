import * as React from 'react';
import { Building2Icon, CheckIcon, ChevronsUpDownIcon } from 'lucide-react';
import { Badge } from '@/components/badge';
import { Button } from '@/components/button';
import { Popover, PopoverContent, PopoverTrigger } from '@/components/popover';
import { cn } from '@/components/utils';
import { getCurrentBranchId, listBranches, switchBranch, type Branch } from '@/data/branch-registry';

/** Lists the owner's branches as they were when first shown; choosing another one reloads into it. */
export function BranchSwitcher() {
  const [branches, setBranches] = React.useState<Branch[]>([]);
  const [open, setOpen] = React.useState(false);
  const currentId = React.useMemo(() => getCurrentBranchId(), []);

  React.useEffect(() => {
    let active = true;
    listBranches().then(
      (list) => active && setBranches(list),
      () => active && setBranches([]),
    );
    return () => {
      active = false;
    };
  }, []);

  if (branches.length < 2) return null;
  const current = branches.find((branch) => branch.id === currentId);
  const label = current ? current.name : 'Select branch';

  const choose = (branch: Branch) => {
    setOpen(false);
    if (branch.id !== currentId) switchBranch(branch.id);
  };

  return (
    <Popover open={open} onOpenChange={setOpen}>
      <PopoverTrigger asChild>
        {/* The accessible name starts with the visible text, so voice control finds it by what it shows. */}
        <Button variant="outline" size="sm" className="gap-2" aria-label={`${label}, switch branch`}>
          <Building2Icon aria-hidden className="text-primary" />
          <span className="max-w-[160px] truncate">{label}</span>
          <ChevronsUpDownIcon aria-hidden className="opacity-50" />
        </Button>
      </PopoverTrigger>
      <PopoverContent align="start" className="w-64 p-1.5">
        <h3 className="px-2 pt-1 pb-1.5 text-xs font-semibold text-muted-foreground">Branches</h3>
        <div role="listbox" aria-label="Branches" className="flex flex-col gap-0.5">
          {branches.map((branch) => {
            const isCurrent = branch.id === currentId;
            return (
              <button
                key={branch.id}
                type="button"
                role="option"
                aria-selected={isCurrent}
                onClick={() => choose(branch)}
                className={cn(
                  'flex w-full items-center gap-2 rounded-md px-2 py-1.5 text-start text-sm outline-none hover:bg-accent focus-visible:ring-2 focus-visible:ring-ring/50',
                  isCurrent && 'bg-primary/10 font-medium',
                )}
              >
                <span className="min-w-0 flex-1 truncate">{branch.name}</span>
                {branch.isPrimary ? <Badge variant="secondary">Primary</Badge> : null}
                <CheckIcon aria-hidden className={cn('size-4 shrink-0 text-primary', !isCurrent && 'invisible')} />
              </button>
            );
          })}
        </div>
      </PopoverContent>
    </Popover>
  );
}
