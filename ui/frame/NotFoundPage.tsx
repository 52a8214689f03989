import { Link } from 'react-router';
import { HomeIcon } from 'lucide-react';
import { Button } from '@/components/button';
import { useLanguage } from '@/i18n/LanguageProvider';
import { defineMessages } from '@/i18n/messages';

const m = defineMessages({
  title: { id: 'notFound.title', defaultMessage: 'Page not found' },
  text: { id: 'notFound.text', defaultMessage: "The page you're looking for doesn't exist." },
  home: { id: 'notFound.home', defaultMessage: 'Go home' },
});

export function NotFoundPage() {
  const { t } = useLanguage();
  return (
    <div className="flex flex-1 flex-col items-center justify-center gap-3 px-6 py-16 text-center">
      <p className="text-8xl font-extrabold tracking-tight text-primary/80">404</p>
      <h1 className="text-2xl font-semibold">{t(m.title)}</h1>
      <p className="max-w-sm text-sm text-muted-foreground">{t(m.text)}</p>
      <Button asChild className="mt-3">
        <Link to="/">
          <HomeIcon aria-hidden />
          {t(m.home)}
        </Link>
      </Button>
    </div>
  );
}
