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

const TABS: readonly { value: string; text: string; translated: boolean; content: () => React.ReactNode }[] = [
  {
    value: 'company',
    text: 'Company Profile',
    translated: true,
    content: () => (
      <div className="grid gap-4">
        <CompanyProfileCard />
        <PaymentTermsCard />
      </div>
    ),
  },
  { value: 'password', text: 'Change Password', translated: true, content: () => <PasswordTab /> },
  { value: 'branches', text: 'Branches', translated: true, content: () => <BranchesTab /> },
  { value: 'staff', text: 'Staff Management', translated: false, content: () => <StaffTab /> },
  { value: 'water', text: 'Water & Feeding', translated: false, content: () => <WaterFeedingTab /> },
  { value: 'language', text: 'Languages', translated: false, content: () => <LanguageTab /> },
  { value: 'cloud', text: 'Local Backup', translated: false, content: () => <BackupTab /> },
];

export function SettingsScreen() {
  const { t } = useLanguage();
  return (
    <div className="flex flex-1 flex-col">
      <PageHeader title="Settings" description="Company details, branches and language." action={<SignOutButton />} />
      <div className="w-full max-w-5xl p-4 lg:p-6">
        <Tabs defaultValue="company" className="gap-4">
          {/* In a narrow window the labels wrap between words; the row scrolls sideways only when even that does not fit. */}
          <div data-testid="settings-tab-row" className="max-w-full overflow-x-auto pb-1">
            <TabsList className={FITTED_TABS.list}>
              {TABS.map((tab) => (
                <TabsTrigger key={tab.value} value={tab.value} className={FITTED_TABS.trigger}>
                  <bdi>{tab.translated ? t(tab.text) : tab.text}</bdi>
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
      {signingOut ? 'Signing out…' : t('Sign out')}
    </Button>
  );
}
