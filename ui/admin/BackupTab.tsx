// The "Local Backup" tab of the settings screen: the owner writes every local database to a ZIP archive and
// restores one.

export function BackupTab() {
  return <p className="text-sm text-muted-foreground">Nothing to show here yet.</p>;
}
