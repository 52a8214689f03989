import { beforeEach, describe, expect, it } from 'vitest';
import { committedMachine, MACHINE_KEY, renameMachine, thisMachine } from './machine';
import { freshEnvironment, type MemoryStorage } from './test-support';

let storage: MemoryStorage;
beforeEach(() => {
  storage = freshEnvironment();
});

describe('this machine', () => {
  it('is made once, keeps its id through renames, and is made again only when unreadable', () => {
    const first = thisMachine('farm-office');
    expect(first.name).toBe('farm-office');
    expect(thisMachine('other')).toEqual(first);
    expect(renameMachine('  Office PC ')).toEqual({ id: first.id, name: 'Office PC' });
    expect(thisMachine()).toEqual({ id: first.id, name: 'Office PC' });
    storage.setItem(MACHINE_KEY, '{"id":"not-a-uuid","name":"x"}');
    expect(thisMachine().id).not.toBe(first.id);
  });

  it('keeps the committed id when the key-value store lost it, as a crash can make it', async () => {
    const first = await committedMachine('farm-office');
    storage.removeItem(MACHINE_KEY);
    expect(await committedMachine('other')).toEqual(first);
    expect(thisMachine()).toEqual(first);
    storage.setItem(MACHINE_KEY, JSON.stringify({ id: crypto.randomUUID(), name: 'A stale one' }));
    expect(await committedMachine()).toEqual(first);
  });

  it.each([
    ['', 'Enter a name for this computer'],
    ['   ', 'Enter a name for this computer'],
    ['x'.repeat(201), 'at most 200 characters'],
  ])('refuses the name %j', (name, message) => {
    const before = thisMachine();
    expect(() => renameMachine(name)).toThrow(message);
    expect(thisMachine()).toEqual(before);
  });
});
