import * as React from 'react';
import { Outlet } from 'react-router';
import { CloudIcon, EyeIcon, LogOutIcon, MapPinIcon, TriangleAlertIcon, WifiOffIcon } from 'lucide-react';
import { startCloudCopyIfOn, useCloudCopyStatus } from '@/accounts/cloud-copy-service';
import { copyStatusText } from '@/data/cloud-sync';
import { getStaffSession, signOutStaff, type StaffSession } from '@/accounts/staff';
import { Button } from '@/components/button';
import { SidebarInset, SidebarProvider, SidebarTrigger } from '@/components/sidebar';
import { NOTICE_FLOOR } from '@/components/sonner';
import { Tooltip, TooltipContent, TooltipTrigger } from '@/components/tooltip';
import { getCurrentBranchId, registry } from '@/data/branch-registry';
import { BranchScopeContext, loadBranchScope, type BranchScope } from '@/data/branch-scope';
import { ALL_BRANCHES, scopeNotices } from '@/data/read-only';
import { useLiveValue } from '@/data/live';
import { firstRecord } from '@/data/queries';
import { AppSidebar } from './AppSidebar';
import { BranchBootstrap } from './BranchBootstrap';
import { BranchSwitcher } from './BranchSwitcher';
import { headerTitle } from './header-title';
import { LoadingPlaceholder } from './LoadingPlaceholder';
import { LanguageProvider } from '@/i18n/LanguageProvider';

/** The frame of every signed-in screen: sidebar, optional staff banner, header and the route's screen. */
export function AppLayout() {
  return (
    <BranchBootstrap>
      <LanguageProvider>
        <LayoutFrame />
      </LanguageProvider>
    </BranchBootstrap>
  );
}

/** The scope of the page (one branch or all of them), read once the branch is known. */
function useBranchScopeOnce(isStaff: boolean): BranchScope | null {
  const [scope, setScope] = React.useState<BranchScope | null>(null);
  React.useEffect(() => {
    let active = true;
    loadBranchScope(isStaff).then(
      (loaded) => active && setScope(loaded),
      // The registry answered the branch check a moment ago; should it fail now, show the branch as before.
      () => active && setScope({ kind: 'branch', branch: null }),
    );
    return () => {
      active = false;
    };
  }, [isStaff]);
  return scope;
}

function LayoutFrame() {
  const staff = React.useMemo(() => getStaffSession(), []);
  React.useEffect(() => startCloudCopyIfOn(), []);
  const scope = useBranchScopeOnce(staff !== null);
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
          <ScopeBanner scope={scope} />
          <div className="flex min-h-0 flex-1 flex-col">
            <Outlet />
          </div>
        </SidebarInset>
      </SidebarProvider>
    </BranchScopeContext.Provider>
  );
}

/** Under the header while the page shows a copy or every branch: what it shows and how current it is. */
function ScopeBanner({ scope }: { scope: BranchScope }) {
  const notices = React.useMemo(() => scopeNotices(scope, Date.now()), [scope]);
  if (notices.length === 0) return null;
  return (
    <div role="status" aria-label="Read-only" className="flex flex-col gap-0.5 border-b border-amber-300 bg-amber-50 px-3 py-1.5 text-xs text-amber-950 sm:px-4">
      {notices.map((notice, i) => (
        <p key={i} className={notice.warning ? 'flex items-center gap-1.5 font-medium text-amber-800' : 'flex items-center gap-1.5'}>
          {notice.warning ? <TriangleAlertIcon aria-hidden className="size-3.5 shrink-0" /> : <EyeIcon aria-hidden className="size-3.5 shrink-0" />}
          <bdi className="min-w-0">{notice.text}</bdi>
        </p>
      ))}
    </div>
  );
}

const OFFLINE_NOTICE = 'This software works in offline mode';

/** In narrow windows only the icon fits beside the title; the text then comes as a tooltip. */
function OfflinePill() {
  return (
    <Tooltip>
      <TooltipTrigger asChild>
        <div className="ms-auto flex shrink-0 items-center gap-1.5 rounded-full border border-primary/25 bg-primary/10 px-2 py-1 text-xs font-medium whitespace-nowrap text-sky-800 lg:px-3">
          <WifiOffIcon aria-hidden className="size-3.5 shrink-0" />
          <bdi className="sr-only lg:not-sr-only">{OFFLINE_NOTICE}</bdi>
        </div>
      </TooltipTrigger>
      <TooltipContent side="bottom" className="lg:hidden">
        {OFFLINE_NOTICE}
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
  return (
    <div className="flex min-h-8 items-center gap-2 bg-primary px-3 py-1 text-xs text-primary-foreground sm:px-4">
      <MapPinIcon aria-hidden className="size-3.5 shrink-0" />
      <p className="min-w-0 truncate">
        <bdi>
          Logged in as <strong className="font-semibold">{session.username}</strong> · Branch:{' '}
          <strong className="font-semibold">{session.branchName}</strong>
        </bdi>
      </p>
      <Button
        variant="ghost"
        size="sm"
        onClick={signOutStaff}
        className="ms-auto h-6 gap-1 px-2 text-xs text-primary-foreground hover:bg-white/15 hover:text-primary-foreground"
      >
        <LogOutIcon aria-hidden className="size-3.5" />
        Sign out
      </Button>
    </div>
  );
}

/** Follows renames of the branch and of the company without a reload. */
function HeaderTitle({ allBranches }: { allBranches: boolean }) {
  const branchId = React.useMemo(() => getCurrentBranchId(), []);
  const branch = useLiveValue(() => (branchId === null ? undefined : registry().branches.get(branchId)), [branchId]);
  const setting = useLiveValue(() => firstRecord('settings'), []);
  const title = allBranches ? ALL_BRANCHES : headerTitle(branch?.name, setting?.companyName);
  return <h2 className="min-w-0 flex-1 truncate text-base font-semibold tracking-tight sm:flex-initial">{title}</h2>;
}
