// @vitest-environment jsdom
// The settings' company profile, payment terms, password and language tabs opened in the
// pseudo-language (harness in pseudo-sweep-kit.tsx).
import 'fake-indexeddb/auto';
import { describe } from 'vitest';
import { screen } from '@testing-library/react';
import { CompanyProfileCard } from '@/admin/CompanyProfileCard';
import { LanguageTab } from '@/admin/LanguageTab';
import { PasswordTab } from '@/admin/PasswordTab';
import { PaymentTermsCard } from '@/admin/PaymentTermsCard';
import { accent } from '@/i18n/pseudo';
import { LANGUAGES } from '@/i18n/languages';
import { sweepEach, usePseudoLanguage, type SweptScreen } from './pseudo-sweep-kit';

// The language list names each language in English beside its own name, so an owner finds theirs either way.
const LANGUAGE_NAMES = LANGUAGES.flatMap((language) => [language.label, language.native]);

const SCREENS: SweptScreen[] = [
  { name: 'company profile', render: () => <CompanyProfileCard /> },
  {
    name: 'company profile editor',
    render: () => <CompanyProfileCard />,
    before: async (user) => {
      await user.click(await screen.findByRole('button', { name: new RegExp(accent('Edit Profile')) }));
      await screen.findByRole('dialog');
    },
  },
  { name: 'payment terms', render: () => <PaymentTermsCard /> },
  { name: 'password tab', render: () => <PasswordTab /> },
  { name: 'language tab', render: () => <LanguageTab />, records: LANGUAGE_NAMES },
];

describe('the settings in the pseudo-language', () => {
  usePseudoLanguage();
  sweepEach(SCREENS);
});
