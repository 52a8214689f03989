// Helpers that run inside the app page, for drivers that can only run scripts there (the desktop
// window through WebKitWebDriver, the benchmarks). Each is self-contained apart from calling the
// others by name, so `pageDriverScript` can define all of them in a page from their source text;
// bundled code may import them directly instead.

/** Resolves with the first truthy value of `check`, looking again after every change of the document. */
export function until<T>(check: () => T | null | undefined | false, what: string, timeoutMs = 60_000): Promise<T> {
  return new Promise((resolve, reject) => {
    const first = check();
    if (first) {
      resolve(first);
      return;
    }
    const observer = new MutationObserver(() => {
      const value = check();
      if (value) {
        observer.disconnect();
        clearTimeout(timer);
        resolve(value);
      }
    });
    const timer = setTimeout(() => {
      observer.disconnect();
      reject(new Error(`timed out waiting for ${what}`));
    }, timeoutMs);
    observer.observe(document, { subtree: true, childList: true, characterData: true, attributes: true });
  });
}

/** The first element matching `selector` whose trimmed text is exactly `text`. */
export function byText(selector: string, text: string, root: ParentNode = document): HTMLElement | undefined {
  return [...root.querySelectorAll<HTMLElement>(selector)].find((element) => element.textContent?.trim() === text);
}

/** Sets a text box's value the way typing does, so React sees the change. */
export function typeInto(element: HTMLInputElement | HTMLTextAreaElement, value: string): void {
  const proto = element instanceof HTMLTextAreaElement ? HTMLTextAreaElement.prototype : HTMLInputElement.prototype;
  Object.getOwnPropertyDescriptor(proto, 'value')!.set!.call(element, value);
  element.dispatchEvent(new Event('input', { bubbles: true }));
}

/** The control a label names. */
export function fieldOf(label: string, root: ParentNode = document): HTMLInputElement | HTMLTextAreaElement {
  const element = byText('label', label, root) as HTMLLabelElement | undefined;
  const control = element && document.getElementById(element.htmlFor);
  if (!control) throw new Error(`no field "${label}"`);
  return control as HTMLInputElement;
}

/** An enabled button with this text, once there is one. */
export function enabledButton(text: string, root: ParentNode = document): Promise<HTMLButtonElement> {
  return until(() => {
    const button = byText('button', text, root) as HTMLButtonElement | undefined;
    return button && !button.disabled && button;
  }, `an enabled "${text}"`);
}

/** Fills and submits the owner sign-in form; the page reloads once the owner is signed in. */
export async function signInOwner(email: string, password: string): Promise<void> {
  const tab = await until(() => byText('[role=tab]', 'Business Owner'), 'the sign-in screen');
  // Tabs switch on mouse down, not on click.
  tab.dispatchEvent(new MouseEvent('mousedown', { bubbles: true, button: 0 }));
  const form = await until(() => byText('button', 'Sign In as Owner')?.closest('form'), 'the owner form');
  typeInto(fieldOf('Email', form), email);
  typeInto(fieldOf('Password', form), password);
  (await enabledButton('Sign In as Owner', form)).click();
}

/** Script text defining every helper above in the page. */
export const pageDriverScript = [until, byText, typeInto, fieldOf, enabledButton, signInOwner].map((helper) => helper.toString()).join('\n');
