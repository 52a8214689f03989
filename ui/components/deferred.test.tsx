// @vitest-environment jsdom
import { act, cleanup, render, screen } from '@testing-library/react';
import * as React from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { deferred } from './deferred';

afterEach(cleanup);

function Greeting({ name }: { name: string }) {
  return <p>Hello {name}</p>;
}

/** A module load the test resolves or rejects by hand. */
function manualLoad() {
  let resolve!: (module: { Greeting: typeof Greeting }) => void;
  let reject!: (error: Error) => void;
  const load = vi.fn(
    () =>
      new Promise<{ Greeting: typeof Greeting }>((res, rej) => {
        resolve = res;
        reject = rej;
      }),
  );
  return { load, resolve: (m = { Greeting }) => resolve(m), reject: (e: Error) => reject(e) };
}

class Boundary extends React.Component<{ children: React.ReactNode }, { error: string | null }> {
  state = { error: null as string | null };
  static getDerivedStateFromError(error: Error) {
    return { error: error.message };
  }
  render() {
    return this.state.error ? <p role="alert">{this.state.error}</p> : this.props.children;
  }
}

describe('a deferred component', () => {
  it('shows the fallback until its module loads, then draws with its props as soon as it is there', async () => {
    const module = manualLoad();
    const Deferred = deferred(module.load, (m) => m.Greeting, <p>Loading…</p>);
    render(<Deferred name="Ada" />);
    expect(screen.getByText('Loading…')).toBeTruthy();
    await act(async () => module.resolve());
    // No held-back reveal: the content is there in the same turn the module arrived.
    expect(screen.getByText('Hello Ada')).toBeTruthy();
    expect(screen.queryByText('Loading…')).toBeNull();
  });

  it('draws at once, without a fallback, once preloaded; the module is loaded only once', async () => {
    const module = manualLoad();
    const Deferred = deferred(module.load, (m) => m.Greeting, <p>Loading…</p>);
    const preloaded = Deferred.preload();
    module.resolve();
    await preloaded;
    render(<Deferred name="Grace" />);
    expect(screen.getByText('Hello Grace')).toBeTruthy();
    await Deferred.preload();
    expect(module.load).toHaveBeenCalledTimes(1);
  });

  it('a module that fails to load is an error of the render, and a later use loads it again', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const module = manualLoad();
    const Deferred = deferred(module.load, (m) => m.Greeting, <p>Loading…</p>);
    render(
      <Boundary>
        <Deferred name="Ada" />
      </Boundary>,
    );
    await act(async () => module.reject(new Error('chunk missing')));
    expect(screen.getByRole('alert').textContent).toBe('chunk missing');

    cleanup();
    render(<Deferred name="Ada" />);
    expect(module.load).toHaveBeenCalledTimes(2);
    await act(async () => module.resolve());
    expect(screen.getByText('Hello Ada')).toBeTruthy();
  });
});
