import { describe, expect, it } from 'vitest';
import { pdfFailureText } from './pdf-failure';

const NOT_LOADED = 'The PDF could not be written: the export module could not be loaded. Try again; if it keeps failing, restart Pondwise.';
const NO_MEMORY = 'The PDF could not be written: there was not enough memory for it. Close other programs or choose a shorter period, then try again.';
const UNEXPECTED = 'The PDF could not be written: an unexpected error stopped it. Try again; if it keeps failing, restart Pondwise.';

describe('pdfFailureText', () => {
  it.each([
    ['a chunk Chromium could not fetch', new TypeError('Failed to fetch dynamically imported module: http://127.0.0.1:8080/assets/report-pdf-writer-Bx1.js'), NOT_LOADED],
    ['a chunk WebKit could not import', new TypeError('Importing a module script failed.'), NOT_LOADED],
    ['a chunk Firefox could not import', new TypeError('error loading dynamically imported module: pondwise://localhost/assets/jspdf-C2.js'), NOT_LOADED],
    ['a style sheet the preloader missed', new Error('Unable to preload CSS for /assets/index-9f.css'), NOT_LOADED],
    ['the same reason passed on by the worker as a bare text', 'Failed to fetch dynamically imported module: /assets/create-pdf-a1.js', NOT_LOADED],
    ['an allocation that failed', new RangeError('Array buffer allocation failed'), NO_MEMORY],
    ['a string too long to build', Object.assign(new Error('Invalid string length'), { name: 'RangeError' }), NO_MEMORY],
    ['a writer fault', new TypeError("Cannot read properties of undefined (reading 'widths')"), UNEXPECTED],
    ['nothing at all', undefined, UNEXPECTED],
  ])('%s', (_case, error, text) => {
    expect(pdfFailureText(error)).toBe(text);
  });

});
