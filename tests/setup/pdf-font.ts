// Suites that write PDFs need the embedded face, which the build cuts from a Debian font package;
// cut it here too (a no-op when it is up to date) so the unit suite runs without a build first.
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';

export default function setup() {
  execFileSync(fileURLToPath(new URL('../../scripts/subset-pdf-font.py', import.meta.url)), { stdio: 'inherit' });
}
