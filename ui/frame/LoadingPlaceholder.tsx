/** The one placeholder shown while the gate, the mount or the branch check is still deciding. */
export function LoadingPlaceholder() {
  return (
    <div role="status" aria-live="polite" className="flex min-h-svh flex-1 items-center justify-center text-sm text-muted-foreground">
      Loading…
    </div>
  );
}
