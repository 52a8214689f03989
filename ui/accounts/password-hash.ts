// Staff passwords are kept as salted, slow PBKDF2-HMAC-SHA-256 hashes computed with the web
// view's own WebCrypto. The text form names its algorithm and cost, so the cost can be raised
// later without breaking stored accounts:  pbkdf2-sha256$<iterations>$<salt b64>$<hash b64>.
// Archives written before salted hashes still carry bare SHA-256 hex; those are verified here
// and reported as needing a re-hash, so they are upgraded on the next successful sign-in.

/** One derivation takes about 0.12 s on the target machine class; a sign-in stays well under 0.5 s. */
export const PASSWORD_HASH_ITERATIONS = 600_000;

const SCHEME = 'pbkdf2-sha256';
const SALT_BYTES = 16;
const HASH_BYTES = 32;
// Stored hashes can arrive from a backup archive; a forged iteration count must not freeze the
// interface, nor may a count too small to matter pass as a salted hash.
const MIN_ITERATIONS = 10_000;
const MAX_ITERATIONS = 10_000_000;
const LEGACY_HEX = /^[0-9a-f]{64}$/;

const encoder = new TextEncoder();

function subtle(): SubtleCrypto {
  const s = globalThis.crypto?.subtle;
  if (!s) throw new Error('This web view offers no WebCrypto; passwords cannot be checked');
  return s;
}

function toBase64(bytes: Uint8Array): string {
  let text = '';
  for (const b of bytes) text += String.fromCharCode(b);
  return btoa(text);
}

function fromBase64(text: string): Uint8Array | null {
  try {
    const raw = atob(text);
    const bytes = new Uint8Array(raw.length);
    for (let i = 0; i < raw.length; i++) bytes[i] = raw.charCodeAt(i);
    return bytes;
  } catch {
    return null;
  }
}

async function derive(password: string, salt: Uint8Array, iterations: number): Promise<Uint8Array> {
  const key = await subtle().importKey('raw', encoder.encode(password), 'PBKDF2', false, ['deriveBits']);
  const bits = await subtle().deriveBits(
    { name: 'PBKDF2', hash: 'SHA-256', salt: salt as BufferSource, iterations },
    key,
    HASH_BYTES * 8,
  );
  return new Uint8Array(bits);
}

/** Compares without stopping at the first difference, so timing tells nothing about the hash. */
export function constantTimeEqual(a: Uint8Array, b: Uint8Array): boolean {
  let diff = a.length ^ b.length;
  for (let i = 0; i < a.length; i++) diff |= a[i] ^ (b[i] ?? 0);
  return diff === 0;
}

/** The unsalted form older archives carry: SHA-256 of the UTF-8 bytes as 64 lower-case hex digits. */
export async function legacyPasswordHash(password: string): Promise<string> {
  const digest = new Uint8Array(await subtle().digest('SHA-256', encoder.encode(password)));
  return Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('');
}

/** The form stored in `passwordHash`: a fresh random salt every time. */
export async function hashPassword(password: string): Promise<string> {
  const salt = globalThis.crypto.getRandomValues(new Uint8Array(SALT_BYTES));
  const hash = await derive(password, salt, PASSWORD_HASH_ITERATIONS);
  return `${SCHEME}$${PASSWORD_HASH_ITERATIONS}$${toBase64(salt)}$${toBase64(hash)}`;
}

export interface PasswordCheck {
  matches: boolean;
  /** The stored form is older or cheaper than what `hashPassword` writes now. */
  needsRehash: boolean;
}

/** Checks a password against a stored hash of either form; anything unreadable never matches. */
export async function verifyPassword(password: string, stored: string): Promise<PasswordCheck> {
  if (LEGACY_HEX.test(stored)) {
    const candidate = encoder.encode(await legacyPasswordHash(password));
    return { matches: constantTimeEqual(candidate, encoder.encode(stored)), needsRehash: true };
  }
  const parts = stored.split('$');
  if (parts.length !== 4 || parts[0] !== SCHEME || !/^\d+$/.test(parts[1])) {
    return { matches: false, needsRehash: false };
  }
  const iterations = Number(parts[1]);
  const salt = fromBase64(parts[2]);
  const expected = fromBase64(parts[3]);
  if (iterations < MIN_ITERATIONS || iterations > MAX_ITERATIONS || !salt || !expected || expected.length !== HASH_BYTES) {
    return { matches: false, needsRehash: false };
  }
  const actual = await derive(password, salt, iterations);
  return { matches: constantTimeEqual(actual, expected), needsRehash: iterations < PASSWORD_HASH_ITERATIONS };
}
