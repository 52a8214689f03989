import * as React from 'react';
import { Outlet } from 'react-router';
import { CloudIcon, EyeIcon, HousePlusIcon, LogOutIcon, MapPinIcon, TriangleAlertIcon, WifiOffIcon } from 'lucide-react';
import { cloudCopyOn, keepBranchHereNow, startCloudCopyIfOn, useCloudCopyStatus } from '@/cloud/cloud-copy-service';
import { ConfirmDelete } from '@/components/confirm-dialog';
import { copyStatusText } from '@/cloud/cloud-sync';
import { getStaffSession, signOutStaff, type StaffSession } from '@/accounts/staff';
import { Button } from '@/components/button';
import { SidebarInset, SidebarProvider, SidebarTrigger } from '@/components/sidebar';
import { NOTICE_FLOOR } from '@/components/sonner';
import { Tooltip, TooltipContent, TooltipTrigger } from '@/components/tooltip';
import { BRANCHES_CHANGED_EVENT, getCurrentBranchId, registry, type Branch } from '@/data/branch-registry';
import { BranchScopeContext, loadBranchScope, type BranchScope, type ScopeBranch } from '@/data/branch-scope';
import { KEEP_HERE, keepHereQuestion, scopeNotices } from '@/cloud/copy-notices';
import { useLiveValue } from '@/data/live';
import { firstRecord } from '@/data/queries';
import { Sentence, useLanguage } from '@/i18n/LanguageProvider';
import { defineMessages } from '@/i18n/messages';
import { AppSidebar } from './AppSidebar';
import { BranchBootstrap } from './BranchBootstrap';
import { BRANCH_TEXTS, BranchSwitcher } from './BranchSwitcher';
import { headerTitle } from './header-title';
import { LoadingPlaceholder } from './LoadingPlaceholder';

const m = defineMessages({
  readOnly: { id: 'frame.readOnly', defaultMessage: 'Read-only' },
  moving: { id: 'frame.moving', defaultMessage: 'Moving…' },
  keptHere: { id: 'frame.keptHere', defaultMessage: '{branch} is kept on this computer now' },
  offline: { id: 'frame.offline', defaultMessage: 'This software works in offline mode' },
  offlineShort: { id: 'frame.offlineShort', defaultMessage: 'Works offline' },
  staffSignedIn: { id: 'frame.staffSignedIn', defaultMessage: 'Logged in as {username} · Branch: {branch}' },
  signOut: { id: 'frame.signOut', defaultMessage: 'Sign out' },
});

/** The frame of every signed-in screen: sidebar, optional staff banner, header and the route's screen. */
export function AppLayout() {
  return (
    <BranchBootstrap>
      <LayoutFrame />
    </BranchBootstrap>
  );
}

/**
 * The scope of the page (one branch or all of them), read once the branch is known and again when
 * branches change between kept here and copy, or appear.
 */
function useBranchScopeLoaded(isStaff: boolean): BranchScope | null {
  const [scope, setScope] = React.useState<BranchScope | null>(null);
  React.useEffect(() => {
    let active = true;
    const load = () =>
      loadBranchScope(isStaff).then(
        (loaded) => active && setScope(loaded),
        // The registry answered the branch check a moment ago; should it fail now, show the branch as before.
        () => active && setScope((shown) => shown ?? { kind: 'branch', branch: null }),
      );
    void load();
    window.addEventListener(BRANCHES_CHANGED_EVENT, load);
    return () => {
      active = false;
      window.removeEventListener(BRANCHES_CHANGED_EVENT, load);
    };
  }, [isStaff]);
  return scope;
}

function LayoutFrame() {
  const staff = React.useMemo(() => getStaffSession(), []);
  React.useEffect(() => startCloudCopyIfOn(), []);
  const scope = useBranchScopeLoaded(staff !== null);
  if (scope === null) return <LoadingPlaceholder />;
  return (
    <BranchScopeContext.Provider value={scope}>
      <SidebarProvider>
        <AppSidebar isStaff={staff !== null} />
        <SidebarInset className="bg-app-gradient min-h-svh">
          {staff ? <StaffBanner session={staff} /> : null}
          <header {...NOTICE_FLOOR} className="sticky top-0 z-20 flex h-14 shrink-0 items-center gap-2 border-b bg-card px-3 shadow-sm sm:px-4">
            <SidebarTrigger className="-ms-1" />
            <div aria-hidden className="mx-1 h-5 w-px bg-border" />
            <HeaderTitle allBranches={scope.kind === 'all'} />
            {staff ? null : <BranchSwitcher />}
            <div className="ms-auto flex min-w-0 items-center gap-2">
              {staff ? null : <CloudCopyPill />}
              <OfflinePill />
            </div>
          </header>
          <ScopeBanner scope={scope} isStaff={staff !== null} />
          <div className="flex min-h-0 flex-1 flex-col">
            <Outlet />
          </div>
        </SidebarInset>
      </SidebarProvider>
    </BranchScopeContext.Provider>
  );
}

/**
 * Under the header while the page shows a copy or every branch: what it shows and how current it
 * is, as the registry says now (copies are brought up to date while the page is open). On a copy
 * the owner may make this computer the branch's home.
 */
function ScopeBanner({ scope, isStaff }: { scope: BranchScope; isStaff: boolean }) {
  const branches = useLiveValue(() => registry().branches.toArray(), []);
  const [now, setNow] = React.useState(() => Date.now());
  React.useEffect(() => {
    const tick = setInterval(() => setNow(Date.now()), 60_000);
    return () => clearInterval(tick);
  }, []);
  const shown = React.useMemo(() => withCopiesOf(scope, branches ?? []), [scope, branches]);
  const notices = React.useMemo(() => scopeNotices(shown, now), [shown, now]);
  const copy = shown.kind === 'branch' ? shown.branch : null;
  const [asking, setAsking] = React.useState(false);
  const { t } = useLanguage();
  if (notices.length === 0) return null;
  return (
    <div role="status" aria-label={t(m.readOnly)} className="flex items-start gap-2 border-b border-amber-300 bg-amber-50 px-3 py-1.5 text-xs text-amber-950 sm:px-4">
      <div className="flex min-w-0 flex-1 flex-col gap-0.5">
        {notices.map((notice, i) => (
          <p key={i} className={notice.warning ? 'flex items-center gap-1.5 font-medium text-amber-800' : 'flex items-center gap-1.5'}>
            {notice.warning ? <TriangleAlertIcon aria-hidden className="size-3.5 shrink-0" /> : <EyeIcon aria-hidden className="size-3.5 shrink-0" />}
            <bdi className="min-w-0">{notice.text}</bdi>
          </p>
        ))}
      </div>
      {copy?.copy && !isStaff && cloudCopyOn() ? (
        <>
          <Button size="sm" variant="outline" className="h-7 shrink-0 bg-card text-xs" onClick={() => setAsking(true)}>
            <HousePlusIcon aria-hidden />
            {KEEP_HERE}
          </Button>
          <ConfirmDelete
            question={asking ? `${KEEP_HERE}?` : null}
            description={keepHereQuestion(copy.name, copy.copy)}
            confirmLabel={KEEP_HERE}
            runningLabel={t(m.moving)}
            destructive={false}
            successText={t(m.keptHere, { branch: copy.name })}
            onConfirm={() => keepBranchHereNow(copy.id)}
            onClose={() => setAsking(false)}
          />
        </>
      ) : null}
    </div>
  );
}

/** The scope with each copy's state as the registry holds it now. */
function withCopiesOf(scope: BranchScope, branches: readonly Branch[]): BranchScope {
  const fresh = (b: ScopeBranch): ScopeBranch => {
    const copy = branches.find((entry) => entry.id === b.id)?.copy;
    return copy && b.copy ? { ...b, copy } : b;
  };
  return scope.kind === 'branch' ? { ...scope, branch: scope.branch && fresh(scope.branch) } : { ...scope, branches: scope.branches.map(fresh) };
}

/**
 * Says in words that the program works offline: the whole sentence in wide windows, a shorter one
 * where the header is tight; the whole sentence also shows on hover and on keyboard focus.
 */
function OfflinePill() {
  const { t } = useLanguage();
  return (
    <Tooltip>
      <TooltipTrigger asChild>
        <div
          tabIndex={0}
          data-testid="offline-pill"
          className="ms-auto flex shrink-0 items-center gap-1.5 rounded-full border border-primary/25 bg-primary/10 px-2 py-1 text-xs font-medium whitespace-nowrap text-sky-800 outline-none focus-visible:ring-2 focus-visible:ring-ring lg:px-3"
        >
          <WifiOffIcon aria-hidden className="size-3.5 shrink-0" />
          <bdi className="lg:hidden">{t(m.offlineShort)}</bdi>
          <bdi className="hidden lg:inline">{t(m.offline)}</bdi>
        </div>
      </TooltipTrigger>
      <TooltipContent side="bottom" className="lg:hidden">
        {t(m.offline)}
      </TooltipContent>
    </Tooltip>
  );
}

/** The cloud copy's status, while the owner has it on. */
function CloudCopyPill() {
  const status = useCloudCopyStatus();
  if (!status) return null;
  const text = copyStatusText(status);
  const failing = status.state === 'failing';
  return (
    <Tooltip>
      <TooltipTrigger asChild>
        <div
          data-testid="cloud-copy-pill"
          className={`flex max-w-64 min-w-0 shrink items-center gap-1.5 rounded-full border px-2 py-1 text-xs font-medium whitespace-nowrap lg:px-3 ${
            failing ? 'border-destructive/40 bg-destructive/10 text-destructive' : 'border-primary/25 bg-primary/10 text-sky-800'
          }`}
        >
          <CloudIcon aria-hidden className="size-3.5 shrink-0" />
          <bdi className="sr-only truncate lg:not-sr-only">{text}</bdi>
        </div>
      </TooltipTrigger>
      <TooltipContent side="bottom">{text}</TooltipContent>
    </Tooltip>
  );
}

function StaffBanner({ session }: { session: StaffSession }) {
  const { t } = useLanguage();
  return (
    <div className="flex min-h-8 items-center gap-2 bg-primary px-3 py-1 text-xs text-primary-foreground sm:px-4">
      <MapPinIcon aria-hidden className="size-3.5 shrink-0" />
      <p className="min-w-0 truncate">
        <bdi>
          <Sentence
            message={m.staffSignedIn}
            values={{
              username: <strong className="font-semibold">{session.username}</strong>,
              branch: <strong className="font-semibold">{session.branchName}</strong>,
            }}
          />
        </bdi>
      </p>
      <Button
        variant="ghost"
        size="sm"
        onClick={signOutStaff}
        className="ms-auto h-6 gap-1 px-2 text-xs text-primary-foreground hover:bg-white/15 hover:text-primary-foreground"
      >
        <LogOutIcon aria-hidden className="size-3.5" />
        {t(m.signOut)}
      </Button>
    </div>
  );
}

/** Follows renames of the branch and of the company without a reload. */
function HeaderTitle({ allBranches }: { allBranches: boolean }) {
  const branchId = React.useMemo(() => getCurrentBranchId(), []);
  const branch = useLiveValue(() => (branchId === null ? undefined : registry().branches.get(branchId)), [branchId]);
  const setting = useLiveValue(() => firstRecord('settings'), []);
  const { t } = useLanguage();
  const title = allBranches ? t(BRANCH_TEXTS.allBranches) : headerTitle(branch?.name, setting?.companyName);
  return <h2 className="min-w-0 flex-1 truncate text-base font-semibold tracking-tight sm:flex-initial">{title}</h2>;
}
