import * as React from 'react';
import { Link, useLocation } from 'react-router';
import { ChevronDownIcon } from 'lucide-react';
import { Collapsible, CollapsibleContent, CollapsibleTrigger } from '@/components/collapsible';
import {
  Sidebar,
  SidebarContent,
  SidebarGroup,
  SidebarGroupContent,
  SidebarGroupLabel,
  SidebarHeader,
  SidebarMenu,
  SidebarMenuButton,
  SidebarMenuItem,
  SidebarMenuSub,
  SidebarMenuSubButton,
  SidebarMenuSubItem,
  useSidebar,
} from '@/components/sidebar';
import { AppLogo } from '@/components/app-logo';
import { useLanguage } from '@/i18n/LanguageProvider';
import {
  DASHBOARD_ENTRY,
  MAIN_ENTRIES,
  REGISTER_ENTRIES,
  REGISTER_GROUP_ICON as RegisterIcon,
  isActiveEntry,
  isRegisterPath,
  type NavigationEntry,
} from './navigation-entries';

export function AppSidebar({ isStaff }: { isStaff: boolean }) {
  const { t } = useLanguage();
  const { pathname } = useLocation();
  const { isMobile, setOpenMobile, state, setOpen } = useSidebar();
  // Open at first only on a register screen; afterwards only the user opens or closes it.
  const [registerOpen, setRegisterOpen] = React.useState(() => isRegisterPath(pathname));
  const closeSheet = () => {
    if (isMobile) setOpenMobile(false);
  };

  const entryLink = (entry: NavigationEntry, title: string) => {
    const Icon = entry.icon;
    return (
      <SidebarMenuItem key={entry.url}>
        <SidebarMenuButton asChild isActive={isActiveEntry(pathname, entry)} tooltip={title}>
          <Link to={entry.url} onClick={closeSheet} aria-current={isActiveEntry(pathname, entry) ? 'page' : undefined}>
            <Icon aria-hidden />
            <span>{title}</span>
          </Link>
        </SidebarMenuButton>
      </SidebarMenuItem>
    );
  };

  return (
    <Sidebar>
      <SidebarHeader className="border-b border-sidebar-border">
        <div className="flex h-10 items-center gap-2 overflow-hidden px-1 group-data-[collapsible=icon]:px-0">
          <div className="flex size-8 shrink-0 items-center justify-center rounded-lg bg-primary p-0.5 shadow-sm">
            <AppLogo />
          </div>
          <span className="truncate text-base font-semibold tracking-tight group-data-[collapsible=icon]:hidden">Pondwise</span>
        </div>
      </SidebarHeader>
      <SidebarContent>
        <SidebarGroup>
          <SidebarGroupLabel>{t('Menu')}</SidebarGroupLabel>
          <SidebarGroupContent>
            <SidebarMenu>
              {entryLink(DASHBOARD_ENTRY, t(DASHBOARD_ENTRY.title))}
              <Collapsible open={registerOpen} onOpenChange={setRegisterOpen} asChild>
                <SidebarMenuItem>
                  <CollapsibleTrigger asChild>
                    <SidebarMenuButton
                      tooltip={t('Register')}
                      onClick={(event) => {
                        // In the icon strip the sub-list cannot show: widen the sidebar and open the group.
                        if (state === 'collapsed' && !isMobile) {
                          event.preventDefault();
                          setOpen(true);
                          setRegisterOpen(true);
                        }
                      }}
                    >
                      <RegisterIcon aria-hidden />
                      <span>{t('Register')}</span>
                      <ChevronDownIcon
                        aria-hidden
                        className="ms-auto transition-transform duration-200 group-data-[collapsible=icon]:hidden data-[open=true]:rotate-180"
                        data-open={registerOpen}
                      />
                    </SidebarMenuButton>
                  </CollapsibleTrigger>
                  <CollapsibleContent>
                    <SidebarMenuSub>
                      {REGISTER_ENTRIES.map((entry) => {
                        const Icon = entry.icon;
                        const active = isActiveEntry(pathname, entry);
                        return (
                          <SidebarMenuSubItem key={entry.url}>
                            <SidebarMenuSubButton asChild isActive={active}>
                              <Link to={entry.url} onClick={closeSheet} aria-current={active ? 'page' : undefined}>
                                <Icon aria-hidden />
                                <span>{t(entry.title)}</span>
                              </Link>
                            </SidebarMenuSubButton>
                          </SidebarMenuSubItem>
                        );
                      })}
                    </SidebarMenuSub>
                  </CollapsibleContent>
                </SidebarMenuItem>
              </Collapsible>
              {MAIN_ENTRIES.filter((entry) => !(entry.ownerOnly && isStaff)).map((entry) => entryLink(entry, t(entry.title)))}
            </SidebarMenu>
          </SidebarGroupContent>
        </SidebarGroup>
      </SidebarContent>
    </Sidebar>
  );
}
