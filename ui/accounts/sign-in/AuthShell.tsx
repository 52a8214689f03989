import type { ReactNode } from 'react';
import { Card, CardContent, CardHeader } from '@/components/card';
import { cn } from '@/components/utils';
import { AppLogo } from '@/components/app-logo';

interface AuthShellProps {
  title: string;
  children: ReactNode;
  /** Shown above the card, outside it. */
  above?: ReactNode;
  /** Shown under the card, outside it. */
  below?: ReactNode;
  /** The main card holds the long sign-up form, laid out in two columns when there is room. */
  wide?: boolean;
}

/** One card centred in the window over a light gradient, headed by the logo and a title. */
export function AuthShell({ title, children, above, below, wide }: AuthShellProps) {
  return (
    <main className="flex min-h-svh w-full flex-col items-center justify-center gap-4 bg-gradient-to-br from-sky-50 via-white to-teal-50 px-4 py-8">
      {above}
      <Card className={cn('w-full gap-4 shadow-lg shadow-sky-900/5', wide ? 'max-w-lg' : 'max-w-md')}>
        <CardHeader className="flex flex-col items-center gap-3 text-center">
          <AppLogo className="size-14" />
          <h1 className="text-2xl leading-none font-semibold tracking-tight">{title}</h1>
        </CardHeader>
        <CardContent>{children}</CardContent>
      </Card>
      {below}
    </main>
  );
}
