// The fixed pick lists of the sign-up form. The chosen entries are stored as their display texts
// in the owner's company profile, so these strings are data, not labels: never reword them.

const COUNTRY_NAMES = [
  'Argentina', 'Australia', 'Bangladesh', 'Belgium', 'Brazil', 'Canada', 'Chile', 'China', 'Colombia',
  'Denmark', 'Egypt', 'Ethiopia', 'Finland', 'France', 'Germany', 'Ghana', 'India', 'Indonesia', 'Ireland',
  'Israel', 'Italy', 'Japan', 'Kenya', 'Malaysia', 'Mexico', 'Morocco', 'Netherlands', 'New Zealand',
  'Nigeria', 'Norway', 'Pakistan', 'Peru', 'Philippines', 'Poland', 'Portugal', 'Qatar', 'Rwanda',
  'Saudi Arabia', 'Singapore', 'South Africa', 'South Korea', 'Spain', 'Sri Lanka', 'Sweden', 'Switzerland',
  'Tanzania', 'Thailand', 'Turkey', 'Uganda', 'United Arab Emirates', 'United Kingdom', 'United States',
  'Vietnam',
];

/** Alphabetical by the platform's text comparison, with "Other" always last. */
export const COUNTRIES: readonly string[] = [...COUNTRY_NAMES.sort((a, b) => a.localeCompare(b)), 'Other'];

export const ROLES: readonly string[] = [
  'Chief Executive Officer (CEO)',
  'Chief Operating Officer (COO)',
  'Chief Financial Officer (CFO)',
  'Chief Technology Officer (CTO)',
  'Chief Marketing Officer (CMO)',
  'Chief Human Resources Officer (CHRO)',
  'Chief Strategy Officer (CSO)',
  'Chief Information Officer (CIO)',
  'Chief Product Officer (CPO)',
  'President',
  'Vice President',
  'Managing Director',
  'General Manager',
  'Founder / Owner',
  'Financial Manager',
  'Operations Manager',
  'Field Manager',
  'Other',
];

export const REVENUE_RANGES: readonly string[] = [
  '$0 - $50,000',
  '$50,000 - $200,000',
  '$200,000 - $1,000,000',
  '$1,000,000 - $5,000,000',
  '$5,000,000 - $10,000,000',
  '$10,000,000 - $100,000,000',
  '$100,000,000 and above',
];
