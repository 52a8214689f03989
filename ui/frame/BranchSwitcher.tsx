import * as React from 'react';
import { Building2Icon, CheckIcon, ChevronsUpDownIcon, LayersIcon } from 'lucide-react';
import { Badge } from '@/components/badge';
import { Button } from '@/components/button';
import { Popover, PopoverContent, PopoverTrigger } from '@/components/popover';
import { cn } from '@/components/utils';
import { BRANCHES_CHANGED_EVENT, getCurrentBranchId, listBranches, switchBranch, switchToAllBranches, type Branch } from '@/data/branch-registry';
import { useBranchScope } from '@/data/branch-scope';
import { keptOnText, unopenableReason } from '@/data/read-only';
import { useLanguage } from '@/i18n/LanguageProvider';
import { defineMessages } from '@/i18n/messages';

export const BRANCH_TEXTS = defineMessages({
  allBranches: { id: 'frame.allBranches', defaultMessage: 'All branches' },
  selectBranch: { id: 'frame.selectBranch', defaultMessage: 'Select branch' },
  switchBranch: { id: 'frame.switchBranch', defaultMessage: '{branch}, switch branch' },
  branches: { id: 'frame.branches', defaultMessage: 'Branches' },
  primary: { id: 'frame.primary', defaultMessage: 'Primary' },
});
const m = BRANCH_TEXTS;

const ROW =
  'flex w-full items-center gap-2 rounded-md px-2 py-1.5 text-start text-sm outline-none hover:bg-accent focus-visible:ring-2 focus-visible:ring-ring/50 disabled:cursor-not-allowed disabled:opacity-50 disabled:hover:bg-transparent';

/**
 * Lists the owner's branches (again when they change), those kept on other machines marked with
 * the machine, and after them "All branches"; choosing another entry reloads into it.
 */
export function BranchSwitcher() {
  const [branches, setBranches] = React.useState<Branch[]>([]);
  const [open, setOpen] = React.useState(false);
  const { t } = useLanguage();
  const currentId = React.useMemo(() => getCurrentBranchId(), []);
  const allShown = useBranchScope().kind === 'all';

  React.useEffect(() => {
    let active = true;
    const list = () =>
      listBranches().then(
        // This computer's branches first, then those kept on other computers.
        (list) => active && setBranches([...list.filter((b) => !b.copy), ...list.filter((b) => b.copy)]),
        () => active && setBranches([]),
      );
    void list();
    window.addEventListener(BRANCHES_CHANGED_EVENT, list);
    return () => {
      active = false;
      window.removeEventListener(BRANCHES_CHANGED_EVENT, list);
    };
  }, []);

  if (branches.length < 2) return null;
  const current = branches.find((branch) => branch.id === currentId);
  const label = allShown ? t(m.allBranches) : current ? current.name : t(m.selectBranch);

  const choose = (branch: Branch) => {
    setOpen(false);
    if (allShown || branch.id !== currentId) switchBranch(branch.id);
  };
  const chooseAll = () => {
    setOpen(false);
    if (!allShown) switchToAllBranches();
  };

  return (
    <Popover open={open} onOpenChange={setOpen}>
      <PopoverTrigger asChild>
        {/* The accessible name starts with the visible text, so voice control finds it by what it shows. */}
        <Button variant="outline" size="sm" className="gap-2" aria-label={t(m.switchBranch, { branch: label })}>
          {allShown ? <LayersIcon aria-hidden className="text-primary" /> : <Building2Icon aria-hidden className="text-primary" />}
          <span className="max-w-[160px] truncate">{label}</span>
          <ChevronsUpDownIcon aria-hidden className="opacity-50" />
        </Button>
      </PopoverTrigger>
      <PopoverContent align="start" className="w-72 p-1.5">
        <h3 className="px-2 pt-1 pb-1.5 text-xs font-semibold text-muted-foreground">{t(m.branches)}</h3>
        <div role="listbox" aria-label={t(m.branches)} className="flex flex-col gap-0.5">
          {branches.map((branch) => {
            const isCurrent = !allShown && branch.id === currentId;
            const unopenableWhy = unopenableReason(branch);
            const unopenable = unopenableWhy && t(unopenableWhy);
            return (
              <button
                key={branch.id}
                type="button"
                role="option"
                aria-selected={isCurrent}
                disabled={unopenable !== null}
                title={unopenable ?? undefined}
                onClick={() => choose(branch)}
                className={cn(ROW, isCurrent && 'bg-primary/10 font-medium')}
              >
                <span className="min-w-0 flex-1">
                  <span className="block truncate">{branch.name}</span>
                  {branch.copy ? <span className="block truncate text-xs text-muted-foreground">{t(keptOnText(branch.copy))}</span> : null}
                </span>
                {branch.isPrimary ? <Badge variant="secondary">{t(m.primary)}</Badge> : null}
                <CheckIcon aria-hidden className={cn('size-4 shrink-0 text-primary', !isCurrent && 'invisible')} />
              </button>
            );
          })}
          <div role="separator" className="-mx-1.5 my-1 h-px bg-border" />
          <button type="button" role="option" aria-selected={allShown} onClick={chooseAll} className={cn(ROW, allShown && 'bg-primary/10 font-medium')}>
            <LayersIcon aria-hidden className="size-4 shrink-0 text-muted-foreground" />
            <span className="min-w-0 flex-1 truncate">{t(m.allBranches)}</span>
            <CheckIcon aria-hidden className={cn('size-4 shrink-0 text-primary', !allShown && 'invisible')} />
          </button>
        </div>
      </PopoverContent>
    </Popover>
  );
}
