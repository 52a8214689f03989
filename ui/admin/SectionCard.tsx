import * as React from 'react';
import { Label } from '@/components/label';
import { Card, CardAction, CardContent, CardDescription, CardHeader, CardTitle } from '@/components/card';

interface SectionCardProps {
  title: React.ReactNode;
  icon?: React.ReactNode;
  description?: React.ReactNode;
  action?: React.ReactNode;
  children?: React.ReactNode;
}

/** The card each settings tab is drawn in: a heading with an optional icon, a grey line, a button at the right. */
export function SectionCard({ title, icon, description, action, children }: SectionCardProps) {
  return (
    <Card className="gap-4">
      <CardHeader>
        <CardTitle role="heading" aria-level={3} className="flex items-center gap-2 text-lg">
          {icon}
          <bdi>{title}</bdi>
        </CardTitle>
        {description ? (
          <CardDescription>
            <bdi>{description}</bdi>
          </CardDescription>
        ) : null}
        {action ? <CardAction>{action}</CardAction> : null}
      </CardHeader>
      {children ? <CardContent>{children}</CardContent> : null}
    </Card>
  );
}

interface FormFieldProps {
  id: string;
  label: string;
  hint?: string | null;
  children: React.ReactNode;
}

/** A label above its control, with an optional grey hint below. */
export function FormField({ id, label, hint, children }: FormFieldProps) {
  return (
    <div className="grid content-start gap-1.5">
      <Label htmlFor={id}>{label}</Label>
      {children}
      {hint ? (
        <p id={`${id}-hint`} className="text-xs text-muted-foreground">
          {hint}
        </p>
      ) : null}
    </div>
  );
}
