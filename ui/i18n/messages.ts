// How a text of the program is written in the source: an id that stays put, and the English
// wording in ICU MessageFormat ("{count, plural, one {# pond} other {# ponds}}"). The extraction
// command (`npm run i18n:extract`) collects every `defineMessages` call into catalogues/en.json;
// the other languages translate that file id by id.
//
// Data code (ui/data) sits below this folder and never formats a text: it declares its messages
// the same way and returns a Wording (message + values) or throws a Refusal carrying one, and the
// screen formats it with `t(wording)` or `formatWording(wording)`. See ui/data/wording.ts.

export { defineMessages, type Message, type MessageValues, type Wording } from '@/data/wording';
