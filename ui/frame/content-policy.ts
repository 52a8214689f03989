// The content security policy of the entry page, written into it when the bundle is built
// (vite.config.ts); `pondwise --serve` sends the same policy as a header and adds
// frame-ancestors 'none', which a policy in the page cannot say.
//
// What it allows, and why:
//  - scripts only from the app's own origin: no inline script, no eval, no event-handler
//    attributes, so markup that slips into the page cannot run; WebAssembly may be compiled
//    ('wasm-unsafe-eval', which allows no JavaScript eval): the PDF writer's text engine is HarfBuzz
//    in WebAssembly, loaded from the app's own origin;
//  - connections to the app's own origin and the auth service the bundle was built for, the
//    only network service there is;
//  - images from the app's own origin and data: and blob: URLs (generated images and files);
//  - style sheets from the app's own origin, and <style> elements written by the page itself:
//    sonner adds its fixed style sheet that way, and Radix's scroll lock (dialogs, sheets, pick
//    lists, menus) writes one whose rules depend on the scrollbar's width, so neither a hash nor
//    a fixed nonce can describe it. No style attributes in markup: React, Radix, recharts and
//    react-day-picker set element styles through the style object, which the policy leaves alone;
//  - no plugins, no frames, no form submissions, no <base> element.

export function contentPolicy(authServiceUrl: string): string {
  let authOrigin = '';
  try {
    authOrigin = authServiceUrl.trim() ? new URL(authServiceUrl.trim()).origin : '';
  } catch {
    // A malformed address reaches nothing anyway; the owner service reports it.
  }
  return [
    "default-src 'self'",
    "script-src 'self' 'wasm-unsafe-eval'",
    "style-src 'self'",
    "style-src-elem 'self' 'unsafe-inline'",
    "style-src-attr 'none'",
    "img-src 'self' data: blob:",
    `connect-src 'self'${authOrigin && authOrigin !== 'null' ? ` ${authOrigin}` : ''}`,
    "object-src 'none'",
    "frame-src 'none'",
    "base-uri 'none'",
    "form-action 'none'",
  ].join('; ');
}
