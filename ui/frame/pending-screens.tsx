// Screens whose content arrives later. Each already has its final header, so the frame, the
// navigation and the translations can be used and checked end to end today.

import { InboxIcon, LogOutIcon } from 'lucide-react';
import * as React from 'react';
import { signOutOwner } from '@/accounts/owner';
import { Button } from '@/components/button';
import { Card, CardContent, CardDescription, CardHeader, CardTitle } from '@/components/card';
import { Label } from '@/components/label';
import { Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from '@/components/select';
import { LANGUAGES } from './i18n/languages';
import { useLanguage } from './i18n/LanguageProvider';
import { PageHeader } from './PageHeader';

function EmptyState() {
  return (
    <div className="flex flex-1 flex-col items-center justify-center gap-3 px-6 py-16 text-center text-muted-foreground">
      <div className="flex size-12 items-center justify-center rounded-full bg-primary/10 text-primary">
        <InboxIcon aria-hidden className="size-6" />
      </div>
      <p dir="auto" className="text-sm">
        Nothing to show here yet.
      </p>
    </div>
  );
}

function PendingScreen({ title, description, children }: { title: string; description: string; children?: React.ReactNode }) {
  return (
    <div className="flex flex-1 flex-col">
      <PageHeader title={title} description={description} />
      {children ?? <EmptyState />}
    </div>
  );
}

export const DashboardScreen = () => <PendingScreen title="Dashboard" description="Live overview of your fish pond business." />;
export const PurchaseScreen = () => <PendingScreen title="Purchase" description="Invoiced batch entries from your vendors." />;
export const FeedScreen = () => (
  <PendingScreen title="Feed Allocation" description="Track feed used. Use the pencil icon to edit a row." />
);
export const SalesScreen = () => (
  <PendingScreen title="Sales" description="Record customer sales. Use the Edit button to modify an entire sale." />
);
export const ReportScreen = () => <PendingScreen title="Report" description="Filter, total, and export your records as PDF." />;
export const ItemsScreen = () => (
  <PendingScreen title="Register Items" description="Catalog of all inventory items. Quantity & cost are derived from purchases." />
);
export const VendorsScreen = () => <PendingScreen title="Register Vendors" description="All registered vendors." />;
export const PondsScreen = () => <PendingScreen title="Register Ponds" description="All ponds in your business." />;
export const ProductsScreen = () => (
  <PendingScreen
    title="Register Product"
    description="Product in this case are fishes in the pool. Tracks Total, Sold, Dead and Remaining stock."
  />
);
export const CustomersScreen = () => (
  <PendingScreen title="Register Customer" description="Manage your customers. Use the pencil icon to edit a row." />
);

/** Until the full settings screen exists: the owner can already choose the language and sign out. */
export function SettingsScreen() {
  const { t, lang, setLang } = useLanguage();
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
    <div className="flex flex-1 flex-col">
      <PageHeader
        title="Settings"
        description="Company details, branches and language."
        action={
          <Button variant="destructive" size="sm" onClick={signOut} disabled={signingOut}>
            <LogOutIcon aria-hidden />
            {signingOut ? 'Signing out…' : t('Sign out')}
          </Button>
        }
      />
      <div className="p-4 sm:p-6">
        <Card className="max-w-md">
          <CardHeader>
            <CardTitle>{t('Language & Localization')}</CardTitle>
            <CardDescription>
              <bdi>The language of the menu and the page headings.</bdi>
            </CardDescription>
          </CardHeader>
          <CardContent className="grid gap-2">
            <Label htmlFor="interface-language">{t('Language')}</Label>
            <Select value={lang} onValueChange={setLang}>
              <SelectTrigger id="interface-language" className="w-64">
                <SelectValue />
              </SelectTrigger>
              <SelectContent>
                {LANGUAGES.map((language) => (
                  <SelectItem key={language.code} value={language.code}>
                    {language.native === language.label ? language.label : `${language.native} — ${language.label}`}
                  </SelectItem>
                ))}
              </SelectContent>
            </Select>
          </CardContent>
        </Card>
      </div>
    </div>
  );
}
