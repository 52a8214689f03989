// The owner's settings: company profile, password, branches, branch staff, the water and feeding
// guides, language and the local backup, one tab each. The tabs read what they show when they are opened.

import { LogOutIcon } from 'lucide-react';
import * as React from 'react';
import { signOutOwner } from '@/accounts/owner';
import { Button } from '@/components/button';
import { PageHeader } from '@/components/page-header';
import { FITTED_TABS, Tabs, TabsContent, TabsList, TabsTrigger } from '@/components/tabs';
import { useLanguage } from '@/i18n/LanguageProvider';
import { BackupTab } from './BackupTab';
import { BranchesTab } from './BranchesTab';
import { CompanyProfileCard } from './CompanyProfileCard';
import { LanguageTab } from './LanguageTab';
import { PasswordTab } from './PasswordTab';
import { PaymentTermsCard } from './PaymentTermsCard';
import { StaffTab } from './StaffTab';
import { WaterFeedingTab } from './WaterFeedingTab';
import { defineMessages, type Message } from '@/i18n/messages';

const m = defineMessages({
  description: { id: 'admin.settings.description', defaultMessage: 'Company details, branches and language.' },
  company: { id: 'admin.settings.tab.company', defaultMessage: 'Company Profile' },
  password: { id: 'admin.settings.tab.password', defaultMessage: 'Change Password' },
  branches: { id: 'admin.settings.tab.branches', defaultMessage: 'Branches' },
  staff: { id: 'admin.settings.tab.staff', defaultMessage: 'Staff Management' },
  water: { id: 'admin.settings.tab.water', defaultMessage: 'Water & Feeding' },
  language: { id: 'admin.settings.tab.language', defaultMessage: 'Languages' },
  backup: { id: 'admin.settings.tab.backup', defaultMessage: 'Local Backup' },
  signingOut: { id: 'admin.settings.signingOut', defaultMessage: 'Signing out…' },
});

const TABS: readonly { value: string; text: Message; content: () => React.ReactNode }[] = [
  {
    value: 'company',
    text: m.company,
    content: () => (
      <div className="grid gap-4">
        <CompanyProfileCard />
        <PaymentTermsCard />
      </div>
    ),
  },
  { value: 'password', text: m.password, content: () => <PasswordTab /> },
  { value: 'branches', text: m.branches, content: () => <BranchesTab /> },
  { value: 'staff', text: m.staff, content: () => <StaffTab /> },
  { value: 'water', text: m.water, content: () => <WaterFeedingTab /> },
  { value: 'language', text: m.language, content: () => <LanguageTab /> },
  { value: 'cloud', text: m.backup, content: () => <BackupTab /> },
];

export function SettingsScreen() {
  const { t } = useLanguage();
  return (
    <div className="flex flex-1 flex-col">
      <PageHeader title={t('Settings')} description={t(m.description)} action={<SignOutButton />} />
      <div className="w-full max-w-5xl p-4 lg:p-6">
        <Tabs defaultValue="company" className="gap-4">
          {/* In a narrow window the labels wrap between words; the row scrolls sideways only when even that does not fit. */}
          <div data-testid="settings-tab-row" className="max-w-full overflow-x-auto pb-1">
            <TabsList className={FITTED_TABS.list}>
              {TABS.map((tab) => (
                <TabsTrigger key={tab.value} value={tab.value} className={FITTED_TABS.trigger}>
                  <bdi>{t(tab.text)}</bdi>
                </TabsTrigger>
              ))}
            </TabsList>
          </div>
          {TABS.map((tab) => (
            <TabsContent key={tab.value} value={tab.value} className="min-w-0">
              {tab.content()}
            </TabsContent>
          ))}
        </Tabs>
      </div>
    </div>
  );
}

/** Ends the owner session; the session gate then shows the sign-in screen. */
function SignOutButton() {
  const { t } = useLanguage();
  const [signingOut, setSigningOut] = React.useState(false);
  const signOut = async () => {
    setSigningOut(true);
    try {
      await signOutOwner();
    } finally {
      setSigningOut(false);
    }
  };
  return (
    <Button variant="destructive" size="sm" onClick={signOut} disabled={signingOut}>
      <LogOutIcon aria-hidden />
      {signingOut ? t(m.signingOut) : t('Sign out')}
    </Button>
  );
}
