import { GlobeIcon } from 'lucide-react';
import { Label } from '@/components/label';
import { Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from '@/components/select';
import { LANGUAGES } from '@/i18n/languages';
import { useLanguage } from '@/i18n/LanguageProvider';
import { SectionCard } from './SectionCard';
import { defineMessages } from '@/i18n/messages';

const m = defineMessages({
  title: { id: 'admin.language.title', defaultMessage: 'Language & Localization' },
  description: { id: 'admin.language.description', defaultMessage: 'Instantly switch the app language. Your choice is remembered on this device.' },
  display: { id: 'admin.language.display', defaultMessage: 'Display language' },
});

export function LanguageTab() {
  const { t, lang, setLang } = useLanguage();
  return (
    <SectionCard
      title={t(m.title)}
      icon={<GlobeIcon aria-hidden className="size-5 text-primary" />}
      description={t(m.description)}
    >
      <div className="grid max-w-sm gap-2">
        <Label htmlFor="display-language">{t(m.display)}</Label>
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
