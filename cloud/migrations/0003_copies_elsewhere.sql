-- Reading branches kept on other computers, and moving a branch's home.
--
--   pondwise_copies   every branch of the account for a computer that keeps copies of the
--                     others: the home of each, when that home was last heard from, and which full
--                     copy the records come from; the caller is noted as heard from
--   pondwise_branches (replaced) lists the same
--   pondwise_changes  what changed in a branch after a change number, deletions included
--   pondwise_adopt    (replaced) may name the change number the new home holds, so a home never
--                     moves to a computer whose copy is behind
--
-- Plain SQL, re-runnable; after 0002. One transaction, so that callers see either none of it or
-- all of it.

begin;

-- The owner's branches, oldest first:
--   [ { "branch", "name", "entry", "machine", "machineName", "kept", "complete", "records",
--       "updatedAt", "copyId", "changedAt": when the copy last took a change (as "updatedAt"),
--       "homeSeenAt": when the home last called }, ... ]
create or replace function pondwise.branch_list(me uuid) returns jsonb
language sql stable
set search_path = ''
as $$
  select coalesce(jsonb_agg(jsonb_build_object(
           'branch', b.branch_uid, 'name', b.name, 'entry', b.entry,
           'machine', b.home_machine, 'machineName', m.name, 'kept', b.kept,
           'complete', b.complete,
           'records', (select count(*) from pondwise.records as r
                        where r.owner_id = me and r.branch_uid = b.branch_uid
                          and r.data is not null),
           'updatedAt', b.updated_at, 'copyId', b.copy_id,
           'changedAt', b.updated_at, 'homeSeenAt', m.seen_at)
         order by b.created_at, b.branch_uid), '[]'::jsonb)
    from pondwise.branches as b
    join pondwise.machines as m
      on m.owner_id = b.owner_id and m.machine_id = b.home_machine
   where b.owner_id = me
$$;

create or replace function public.pondwise_branches(jsonb) returns jsonb
language plpgsql stable
set search_path = ''
as $$
begin
  return pondwise.branch_list(pondwise.caller());
end
$$;

-- { "machine": uuid, "machineName": text } → the branches as pondwise_branches lists them; the
-- calling computer is noted as heard from.
create or replace function public.pondwise_copies(jsonb) returns jsonb
language plpgsql volatile
set search_path = ''
as $$
declare
  req jsonb := $1;
  me uuid := pondwise.caller();
begin
  if jsonb_typeof(req) is distinct from 'object' then
    perform pondwise.refuse('The request must be a JSON object');
  end if;
  perform pondwise.note_machine(me, req);
  return pondwise.branch_list(me);
end
$$;

-- { "branch": uuid, "after": n, "limit": n? (1 to 5000, 1000 by default) }
-- → { "changes": [ {"seq", "store", "id", "data": {...} or null when deleted}, ... ],
--     "more": whether changes remain after this page, "kept", "copyId", "complete" }
-- Changes come in change-number order; a page never splits the records of one change number, so
-- it may run a little over the limit. Records written by a full copy carry the change number the
-- copy stood at then: a reader whose full copy is another ("copyId") reads the branch afresh.
create or replace function public.pondwise_changes(jsonb) returns jsonb
language plpgsql stable
set search_path = ''
as $$
declare
  req jsonb := $1;
  me uuid := pondwise.caller();
  branch uuid;
  after_seq bigint;
  page_size int := 1000;
  last_seq bigint;
  b pondwise.branches;
  page jsonb;
begin
  if jsonb_typeof(req) is distinct from 'object' then
    perform pondwise.refuse('The request must be a JSON object');
  end if;
  branch := pondwise.uuid_field(req, 'branch');
  if not pondwise.is_whole(req -> 'after', 0) then
    perform pondwise.refuse('"after" must be a whole number of at least 0');
  end if;
  after_seq := (req ->> 'after')::numeric;
  if req ? 'limit' then
    if not pondwise.is_whole(req -> 'limit', 1) or (req ->> 'limit')::numeric > 5000 then
      perform pondwise.refuse('"limit" must be a whole number from 1 to 5000');
    end if;
    page_size := (req ->> 'limit')::numeric;
  end if;

  select * into b from pondwise.branches where owner_id = me and branch_uid = branch;
  if not found then
    perform pondwise.refuse('There is no copy of this branch', 'no_branch');
  end if;

  -- The change number of the page's last record; all records up to it make the page.
  select max(seq) into last_seq
    from (select seq from pondwise.records
           where owner_id = me and branch_uid = branch and seq > after_seq
           order by seq
           limit page_size) as first_ones;

  select jsonb_agg(jsonb_build_object('seq', r.seq, 'store', r.store, 'id', r.record_id, 'data', r.data)
                   order by r.seq, r.store, r.record_id)
    into page
    from pondwise.records as r
   where r.owner_id = me and r.branch_uid = branch and r.seq > after_seq and r.seq <= last_seq;

  return jsonb_build_object(
    'changes', coalesce(page, '[]'::jsonb),
    'more', last_seq is not null and exists (
      select 1 from pondwise.records
       where owner_id = me and branch_uid = branch and seq > last_seq),
    'kept', b.kept,
    'copyId', b.copy_id,
    'complete', b.complete);
end
$$;

-- { "branch": uuid, "machine": uuid, "machineName": text, "kept": n? } → { "branch", "kept" }
-- The branch is written from the calling computer from now on; its changes continue above "kept".
-- With "kept", the move is refused (stale_copy) unless the copy's last change is that one: the
-- caller then reads what it missed and asks again.
create or replace function public.pondwise_adopt(jsonb) returns jsonb
language plpgsql volatile
set search_path = ''
as $$
declare
  req jsonb := $1;
  me uuid := pondwise.caller();
  branch uuid;
  machine uuid;
  b pondwise.branches;
begin
  if jsonb_typeof(req) is distinct from 'object' then
    perform pondwise.refuse('The request must be a JSON object');
  end if;
  branch := pondwise.uuid_field(req, 'branch');
  if req ? 'kept' and not pondwise.is_whole(req -> 'kept', 0) then
    perform pondwise.refuse('"kept" must be a whole number of at least 0');
  end if;
  machine := pondwise.note_machine(me, req);
  select * into b from pondwise.branches
   where owner_id = me and branch_uid = branch
   for update;
  if not found then
    perform pondwise.refuse('There is no copy of this branch', 'no_branch');
  end if;
  if req ? 'kept' and b.kept <> (req ->> 'kept')::numeric then
    perform pondwise.refuse(
      format('The copy here holds changes up to %s, but the branch has changes up to %s',
             req ->> 'kept', b.kept),
      'stale_copy');
  end if;
  update pondwise.branches set home_machine = machine, updated_at = now()
   where owner_id = me and branch_uid = branch
  returning * into b;
  return jsonb_build_object('branch', branch, 'kept', b.kept);
end
$$;

revoke all on function pondwise.branch_list(uuid) from public;
grant execute on function pondwise.branch_list(uuid) to authenticated;
revoke all on function public.pondwise_copies(jsonb), public.pondwise_changes(jsonb)
  from public, anon;
grant execute on function public.pondwise_copies(jsonb), public.pondwise_changes(jsonb)
  to authenticated;

commit;
