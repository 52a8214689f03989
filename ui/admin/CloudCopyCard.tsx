// The owner's "Cloud copy" switch on the backup tab, with the copy's status while it is on.

import * as React from 'react';
import { toast } from 'sonner';
import { cloudCopyOn, setCloudCopy, useCloudCopyStatus } from '@/accounts/cloud-copy-service';
import { Card, CardContent } from '@/components/card';
import { Checkbox } from '@/components/checkbox';
import { Label } from '@/components/label';
import { copyStatusText } from '@/data/cloud-sync';

export function CloudCopyCard() {
  const [on, setOn] = React.useState(cloudCopyOn);
  const [changing, setChanging] = React.useState(false);
  const status = useCloudCopyStatus();

  const change = async (next: boolean) => {
    setChanging(true);
    try {
      await setCloudCopy(next);
      setOn(next);
    } catch (error) {
      toast.error(error instanceof Error ? error.message : 'The cloud copy could not be changed');
    } finally {
      setChanging(false);
    }
  };

  return (
    <Card>
      <CardContent className="grid gap-3">
        <div className="grid gap-1">
          <h3 className="text-sm font-semibold">Cloud copy</h3>
          <p className="text-sm text-muted-foreground">
            Keep a copy of this branch in your account, updated as you work, so the books outlive this computer. While it
            is off, nothing leaves this computer.
          </p>
        </div>
        <div className="flex items-center gap-2">
          <Checkbox id="cloud-copy-switch" checked={on} disabled={changing} onCheckedChange={(value) => void change(value === true)} />
          <Label htmlFor="cloud-copy-switch">Cloud copy</Label>
        </div>
        {on && status ? (
          <p className="text-sm" aria-live="polite" data-testid="cloud-copy-status">
            {copyStatusText(status)}
          </p>
        ) : null}
      </CardContent>
    </Card>
  );
}
