// The owner's settings. Until the full screen exists: the language choice and the owner's sign-out.

import { LogOutIcon } from 'lucide-react';
import * as React from 'react';
import { signOutOwner } from '@/accounts/owner';
import { Button } from '@/components/button';
import { Card, CardContent, CardDescription, CardHeader, CardTitle } from '@/components/card';
import { Label } from '@/components/label';
import { PageHeader } from '@/components/page-header';
import { Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from '@/components/select';
import { LANGUAGES } from '@/i18n/languages';
import { useLanguage } from '@/i18n/LanguageProvider';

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
