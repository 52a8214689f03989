-- The copy protocol, as functions the hosted REST gateway calls (`POST /rest/v1/rpc/<name>`
-- with the owner's session token). Each takes the request body as one JSON argument and answers
-- JSON. They run with the caller's rights, so the row-level security of the tables decides what
-- a caller may touch; the functions only add the checks a batch needs as a whole.
--
--   pondwise_push      write a batch of changes (or a chunk of a full copy) into a branch
--   pondwise_branches  the owner's branches, for choosing one to restore
--   pondwise_pull      a branch's live records, a page at a time
--   pondwise_adopt     make a restored branch the branch of the machine that restored it
--
-- Refusals raise SQLSTATE 22023 (the request is malformed) or P0001 (the request does not fit
-- the copy's state); either way nothing of the request is written. The hint names the reason
-- for programs: invalid_batch, out_of_order, not_home, no_branch.
--
-- One transaction, so that callers see either none of it or all of it.

begin;

create or replace function pondwise.refuse(message text, reason text default 'invalid_batch')
returns void
language plpgsql
as $$
begin
  raise exception using
    errcode = case when reason = 'invalid_batch' then '22023' else 'P0001' end,
    message = message, hint = reason;
end
$$;

-- True for a JSON number that is a whole number from `lowest` up to 2^53 - 1 (what a
-- JavaScript number holds exactly).
create or replace function pondwise.is_whole(value jsonb, lowest bigint) returns boolean
language sql immutable parallel safe
as $$
  select case when jsonb_typeof(value) = 'number' then
    (select n = trunc(n) and n between lowest and 9007199254740991
       from (select value::text::numeric as n) as v)
  else false end
$$;

create or replace function pondwise.uuid_field(doc jsonb, key text) returns uuid
language plpgsql immutable
as $$
begin
  if jsonb_typeof(doc -> key) = 'string' and (doc ->> key) ~*
     '^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$' then
    return (doc ->> key)::uuid;
  end if;
  perform pondwise.refuse(format('"%s" must be a UUID', key));
  return null;
end
$$;

create or replace function pondwise.text_field(doc jsonb, key text, required boolean)
returns text
language plpgsql immutable
as $$
begin
  if doc -> key is null and not required then
    return null;
  end if;
  if jsonb_typeof(doc -> key) = 'string' and char_length(doc ->> key) between 1 and 200 then
    return doc ->> key;
  end if;
  perform pondwise.refuse(format('"%s" must be a text of 1 to 200 characters', key));
  return null;
end
$$;

-- Who is calling; every function starts here.
create or replace function pondwise.caller() returns uuid
language plpgsql stable
as $$
declare
  me uuid := auth.uid();
begin
  if me is null then
    raise exception using errcode = '42501', message = 'Sign in to use the cloud copy';
  end if;
  return me;
end
$$;

-- Records the machine (or renames it) and returns its id.
create or replace function pondwise.note_machine(me uuid, doc jsonb) returns uuid
language plpgsql
as $$
declare
  machine uuid := pondwise.uuid_field(doc, 'machine');
  machine_name text := pondwise.text_field(doc, 'machineName', true);
begin
  insert into pondwise.machines as m (owner_id, machine_id, name)
  values (me, machine, machine_name)
  on conflict (owner_id, machine_id) do update set name = excluded.name, seen_at = now();
  return machine;
end
$$;

-- A batch:
--   { "branch": uuid, "machine": uuid, "machineName": text,
--     "name": text?, "entry": object?        the branch's name and registry entry
--     "after": n,                            the last sequence number the sender saw kept
--     "changes": [ {"seq": n, "store": s, "id": n, "data": {...}}
--                | {"seq": n, "store": s, "id": n, "deleted": true}, ... ] }
-- Sequence numbers rise through the batch. Changes at or below what the copy already kept are
-- skipped, so sending a batch again after a lost answer changes nothing; a batch that follows
-- changes the copy never got is refused.
--
-- A chunk of a full copy instead carries "copy": uuid (the same for every chunk of one copy) and
-- changes without sequence numbers or deletions; the last chunk adds "done": true, which turns
-- every record the copy did not send into a tombstone, so the copy then equals the branch.
--
-- Answer: { "branch", "kept": the last sequence number now held, "applied", "skipped",
--           "complete": whether a full copy reached its end }
create or replace function public.pondwise_push(jsonb) returns jsonb
language plpgsql volatile
set search_path = ''
as $$
declare
  batch jsonb := $1;
  me uuid := pondwise.caller();
  branch uuid;
  machine uuid;
  copy_uid uuid;
  after_seq bigint;
  b pondwise.branches;
  problem text;
  applied bigint := 0;
  skipped bigint := 0;
  top_seq bigint;
begin
  if jsonb_typeof(batch) is distinct from 'object' then
    perform pondwise.refuse('The batch must be a JSON object');
  end if;
  branch := pondwise.uuid_field(batch, 'branch');
  if batch ? 'copy' then
    copy_uid := pondwise.uuid_field(batch, 'copy');
    if batch ? 'done' and jsonb_typeof(batch -> 'done') <> 'boolean' then
      perform pondwise.refuse('"done" must be true or false');
    end if;
  elsif pondwise.is_whole(batch -> 'after', 0) then
    after_seq := (batch ->> 'after')::numeric;
  else
    perform pondwise.refuse('"after" must be a whole number of at least 0');
  end if;
  if batch ? 'entry' and jsonb_typeof(batch -> 'entry') <> 'object' then
    perform pondwise.refuse('"entry" must be a JSON object');
  end if;
  if jsonb_typeof(batch -> 'changes') is distinct from 'array' then
    perform pondwise.refuse('"changes" must be a list');
  end if;
  if jsonb_array_length(batch -> 'changes') > 5000 then
    perform pondwise.refuse('A batch holds at most 5000 changes');
  end if;

  select format('Change %s: %s', ord, why) into problem
  from jsonb_array_elements(batch -> 'changes') with ordinality as c(e, ord)
  cross join lateral (select case
    when jsonb_typeof(e) <> 'object' then 'must be a JSON object'
    when jsonb_typeof(e -> 'store') is distinct from 'string'
         or not (e ->> 'store' = any (pondwise.business_stores()))
      then format('%s is not a store of the business', coalesce(e -> 'store', 'null'::jsonb))
    when not pondwise.is_whole(e -> 'id', 1) then 'the record id must be a whole number of at least 1'
    when copy_uid is null and not pondwise.is_whole(e -> 'seq', 1)
      then 'the sequence number must be a whole number of at least 1'
    when e ? 'deleted' and jsonb_typeof(e -> 'deleted') <> 'boolean'
      then '"deleted" must be true or false'
    when coalesce((e ->> 'deleted')::boolean, false)
      then case when copy_uid is not null then 'a full copy holds no deletions' end
    when jsonb_typeof(e -> 'data') is distinct from 'object' then 'the record must be a JSON object'
    when e -> 'data' ? 'id' and e -> 'data' -> 'id' <> e -> 'id'
      then 'the record''s id differs from the change''s id'
  end as why) as w
  where why is not null
  order by ord
  limit 1;
  if problem is not null then
    perform pondwise.refuse(problem);
  end if;

  if copy_uid is null then
    select format('Change %s comes after a change with a higher sequence number', ord) into problem
    from (select ord, (e ->> 'seq')::numeric as seq,
                 lag((e ->> 'seq')::numeric) over (order by ord) as before
            from jsonb_array_elements(batch -> 'changes') with ordinality as c(e, ord)) as s
    where seq <= before
    order by ord
    limit 1;
    if problem is not null then
      perform pondwise.refuse(problem, 'out_of_order');
    end if;
  end if;

  machine := pondwise.note_machine(me, batch);
  insert into pondwise.branches (owner_id, branch_uid, home_machine)
  values (me, branch, machine)
  on conflict do nothing;
  select * into strict b from pondwise.branches
   where owner_id = me and branch_uid = branch
   for update;
  if b.home_machine <> machine then
    perform pondwise.refuse('This branch is kept by another computer', 'not_home');
  end if;
  if after_seq > b.kept then
    perform pondwise.refuse(
      format('The copy holds changes up to %s, but this batch follows %s', b.kept, after_seq),
      'out_of_order');
  end if;
  if copy_uid is not null and b.copy_id is distinct from copy_uid then
    b.copy_id := copy_uid;
    b.complete := false;
  end if;

  if copy_uid is null then
    select count(*) filter (where (e ->> 'seq')::numeric <= b.kept),
           max((e ->> 'seq')::numeric)
      into skipped, top_seq
      from jsonb_array_elements(batch -> 'changes') as c(e);
  end if;

  -- The last change of a record in the batch is the one that counts.
  insert into pondwise.records as r (owner_id, branch_uid, store, record_id, data, seq, copy_id)
  select me, branch, store, id, data, seq, copy_uid
    from (select distinct on (e ->> 'store', (e ->> 'id')::numeric)
                 e ->> 'store' as store,
                 (e ->> 'id')::numeric::bigint as id,
                 case when coalesce((e ->> 'deleted')::boolean, false) then null
                      else e -> 'data' end as data,
                 coalesce((e ->> 'seq')::numeric::bigint, b.kept) as seq
            from jsonb_array_elements(batch -> 'changes') with ordinality as c(e, ord)
           where copy_uid is not null or (e ->> 'seq')::numeric > b.kept
           order by e ->> 'store', (e ->> 'id')::numeric, ord desc) as latest
  on conflict (owner_id, branch_uid, store, record_id) do update
    set data = excluded.data, seq = excluded.seq, copy_id = excluded.copy_id;
  get diagnostics applied = row_count;

  if copy_uid is not null and coalesce((batch ->> 'done')::boolean, false) then
    update pondwise.records
       set data = null, seq = b.kept, copy_id = copy_uid
     where owner_id = me and branch_uid = branch
       and copy_id is distinct from copy_uid and data is not null;
    b.complete := true;
  end if;

  update pondwise.branches
     set kept = greatest(b.kept, coalesce(top_seq, 0)),
         copy_id = b.copy_id,
         complete = b.complete,
         name = coalesce(pondwise.text_field(batch, 'name', false), name),
         entry = coalesce(batch -> 'entry', entry),
         updated_at = now()
   where owner_id = me and branch_uid = branch
  returning * into b;

  return jsonb_build_object('branch', branch, 'kept', b.kept, 'applied', applied,
                            'skipped', skipped, 'complete', b.complete);
end
$$;

-- { } → [ { "branch", "name", "entry", "machine", "machineName", "kept", "complete",
--           "records": live records, "updatedAt" }, ... ] oldest branch first.
create or replace function public.pondwise_branches(jsonb) returns jsonb
language plpgsql stable
set search_path = ''
as $$
declare
  me uuid := pondwise.caller();
begin
  return coalesce((
    select jsonb_agg(jsonb_build_object(
             'branch', b.branch_uid, 'name', b.name, 'entry', b.entry,
             'machine', b.home_machine, 'machineName', m.name, 'kept', b.kept,
             'complete', b.complete,
             'records', (select count(*) from pondwise.records as r
                          where r.owner_id = me and r.branch_uid = b.branch_uid
                            and r.data is not null),
             'updatedAt', b.updated_at)
           order by b.created_at, b.branch_uid)
      from pondwise.branches as b
      join pondwise.machines as m
        on m.owner_id = b.owner_id and m.machine_id = b.home_machine
     where b.owner_id = me), '[]'::jsonb);
end
$$;

-- { "branch": uuid, "after": {"store": s, "id": n}?, "limit": n? (1 to 5000, 1000 by default) }
-- → { "records": [ {"store", "id", "data"}, ... ], "next": the "after" of the next page or null,
--     "kept", "complete" }. Pages run in (store, id) order over the live records.
create or replace function public.pondwise_pull(jsonb) returns jsonb
language plpgsql stable
set search_path = ''
as $$
declare
  req jsonb := $1;
  me uuid := pondwise.caller();
  branch uuid;
  after_store text;
  after_id bigint;
  page_size int := 1000;
  b pondwise.branches;
  page jsonb;
  n int;
begin
  if jsonb_typeof(req) is distinct from 'object' then
    perform pondwise.refuse('The request must be a JSON object');
  end if;
  branch := pondwise.uuid_field(req, 'branch');
  if req ? 'limit' then
    if not pondwise.is_whole(req -> 'limit', 1) or (req ->> 'limit')::numeric > 5000 then
      perform pondwise.refuse('"limit" must be a whole number from 1 to 5000');
    end if;
    page_size := (req ->> 'limit')::numeric;
  end if;
  if jsonb_typeof(req -> 'after') = 'object' then
    if jsonb_typeof(req -> 'after' -> 'store') <> 'string'
       or not pondwise.is_whole(req -> 'after' -> 'id', 0) then
      perform pondwise.refuse('"after" must hold a store and an id');
    end if;
    after_store := req -> 'after' ->> 'store';
    after_id := (req -> 'after' ->> 'id')::numeric;
  elsif req ? 'after' and jsonb_typeof(req -> 'after') <> 'null' then
    perform pondwise.refuse('"after" must hold a store and an id');
  end if;

  select * into b from pondwise.branches where owner_id = me and branch_uid = branch;
  if not found then
    perform pondwise.refuse('There is no copy of this branch', 'no_branch');
  end if;

  select jsonb_agg(jsonb_build_object('store', r.store, 'id', r.record_id, 'data', r.data)
                   order by r.store, r.record_id),
         count(*)
    into page, n
    from (select store, record_id, data
            from pondwise.records
           where owner_id = me and branch_uid = branch and data is not null
             and (after_store is null or (store, record_id) > (after_store, after_id))
           order by store, record_id
           limit page_size) as r;

  return jsonb_build_object(
    'records', coalesce(page, '[]'::jsonb),
    'next', case when n = page_size
                 then jsonb_build_object('store', page -> -1 ->> 'store', 'id', page -> -1 -> 'id')
            end,
    'kept', b.kept,
    'complete', b.complete);
end
$$;

-- { "branch": uuid, "machine": uuid, "machineName": text } → { "branch", "kept" }
-- After a restore the branch is written by the machine that restored it; its changes continue
-- above "kept".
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
  machine := pondwise.note_machine(me, req);
  update pondwise.branches set home_machine = machine, updated_at = now()
   where owner_id = me and branch_uid = branch
  returning * into b;
  if not found then
    perform pondwise.refuse('There is no copy of this branch', 'no_branch');
  end if;
  return jsonb_build_object('branch', branch, 'kept', b.kept);
end
$$;

revoke all on function pondwise.refuse(text, text), pondwise.is_whole(jsonb, bigint),
  pondwise.uuid_field(jsonb, text), pondwise.text_field(jsonb, text, boolean),
  pondwise.caller(), pondwise.note_machine(uuid, jsonb), pondwise.business_stores()
  from public;
grant execute on function pondwise.refuse(text, text), pondwise.is_whole(jsonb, bigint),
  pondwise.uuid_field(jsonb, text), pondwise.text_field(jsonb, text, boolean),
  pondwise.caller(), pondwise.note_machine(uuid, jsonb), pondwise.business_stores()
  to authenticated;

revoke all on function public.pondwise_push(jsonb), public.pondwise_branches(jsonb),
  public.pondwise_pull(jsonb), public.pondwise_adopt(jsonb)
  from public, anon;
grant execute on function public.pondwise_push(jsonb), public.pondwise_branches(jsonb),
  public.pondwise_pull(jsonb), public.pondwise_adopt(jsonb)
  to authenticated;

commit;
