import { GlobeIcon } from 'lucide-react';
import { Label } from '@/components/label';
import { Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from '@/components/select';
import { LANGUAGES } from '@/i18n/languages';
import { useLanguage } from '@/i18n/LanguageProvider';
import { SectionCard } from './SectionCard';

export function LanguageTab() {
  const { t, lang, setLang } = useLanguage();
  return (
    <SectionCard
      title={t('Language & Localization')}
      icon={<GlobeIcon aria-hidden className="size-5 text-primary" />}
      description="Instantly switch the app language. Your choice is remembered on this device."
    >
      <div className="grid max-w-sm gap-2">
        <Label htmlFor="display-language">Display language</Label>
        <Select value={lang} onValueChange={setLang}>
          <SelectTrigger id="display-language">
            <SelectValue />
          </SelectTrigger>
          <SelectContent>
            {LANGUAGES.map((language) => (
              <SelectItem key={language.code} value={language.code}>
                <span className="inline-flex items-baseline gap-2">
                  <bdi>{language.label}</bdi>
                  <bdi lang={language.code} className="text-muted-foreground">
                    {language.native}
                  </bdi>
                </span>
              </SelectItem>
            ))}
          </SelectContent>
        </Select>
      </div>
    </SectionCard>
  );
}
