-- The owner's copy of each branch: the machines that hold branches, the branches, and every
-- record of the business stores as JSON. A signed-in user sees and changes only rows
-- under their own id (`auth.uid()`); the policies sit beside the tables they guard.
-- Plain SQL for PostgreSQL 15 or later, re-runnable and one transaction; it expects the roles
-- `anon` and `authenticated` and the function `auth.uid()` the hosted service provides.

begin;

create schema if not exists pondwise;
grant usage on schema pondwise to authenticated;

-- The stores a copy may hold: the business stores of the program, in the order backups list
-- them. A store the program adds is added here in a later migration.
create or replace function pondwise.business_stores() returns text[]
language sql immutable parallel safe
as $$
  select array['items', 'vendors', 'ponds', 'purchases', 'feed', 'settings',
               'customers', 'products', 'sales', 'deaths', 'aiChats', 'samplings']
$$;

-- A data folder of one of the owner's computers; `name` is editable there (the host name at first).
create table if not exists pondwise.machines (
  owner_id uuid not null default auth.uid(),
  machine_id uuid not null,
  name text not null check (char_length(name) between 1 and 200),
  seen_at timestamptz not null default now(),
  primary key (owner_id, machine_id)
);

-- One branch. Only its home machine writes to it, so record ids never collide. `kept` is the
-- sequence number of the last change the copy holds; `copy_id` names the full copy that last
-- streamed the whole branch, and `complete` says that copy reached its end.
create table if not exists pondwise.branches (
  owner_id uuid not null default auth.uid(),
  branch_uid uuid not null,
  home_machine uuid not null,
  name text not null default '' check (char_length(name) <= 200),
  entry jsonb not null default '{}'::jsonb check (jsonb_typeof(entry) = 'object'),
  kept bigint not null default 0 check (kept >= 0),
  copy_id uuid,
  complete boolean not null default false,
  created_at timestamptz not null default now(),
  updated_at timestamptz not null default now(),
  primary key (owner_id, branch_uid),
  foreign key (owner_id, home_machine) references pondwise.machines (owner_id, machine_id)
);

-- Every record of a branch under (store, id). A deleted record stays as a tombstone
-- (`data` null) so that whoever reads the changes after a sequence number also sees deletions.
-- `seq` is the change that last wrote the row; `copy_id` the full copy that wrote it, if any.
create table if not exists pondwise.records (
  owner_id uuid not null default auth.uid(),
  branch_uid uuid not null,
  store text not null check (store = any (pondwise.business_stores())),
  record_id bigint not null check (record_id between 1 and 9007199254740991),
  data jsonb check (data is null or jsonb_typeof(data) = 'object'),
  seq bigint not null check (seq >= 0),
  copy_id uuid,
  primary key (owner_id, branch_uid, store, record_id),
  foreign key (owner_id, branch_uid) references pondwise.branches (owner_id, branch_uid)
    on delete cascade
);
grant select, insert, update, delete on pondwise.machines, pondwise.branches, pondwise.records
  to authenticated;

-- Row-level security, its policies and the index, put in place only where something is missing.
-- A re-run on a live database then takes no lock at all, so no push stalls or is refused; a run
-- that has something to do locks the three tables first, in the order a push takes them
-- (machines, branches, records), so it waits for pushes in flight instead of deadlocking with
-- one. The file is one transaction, so no caller ever sees a table with row-level security on
-- and no policy. A policy that must change goes into a later migration and is replaced the same
-- way: lock, drop, create, all before the commit.
do $$
begin
  if to_regclass('pondwise.records_by_change') is not null
     and not exists (select 1 from pg_catalog.pg_class
                      where oid in ('pondwise.machines'::regclass, 'pondwise.branches'::regclass,
                                    'pondwise.records'::regclass)
                        and not relrowsecurity)
     and (select count(*) from pg_catalog.pg_policies
           where schemaname = 'pondwise'
             and (tablename, policyname) in (('machines', 'own_machines'),
                                             ('branches', 'own_branches'),
                                             ('records', 'own_records'))) = 3 then
    return;
  end if;
  lock table pondwise.machines, pondwise.branches, pondwise.records in access exclusive mode;

  create index if not exists records_by_change on pondwise.records (owner_id, branch_uid, seq);

  alter table pondwise.machines enable row level security;
  alter table pondwise.branches enable row level security;
  alter table pondwise.records enable row level security;

  -- `(select auth.uid())` is evaluated once per statement rather than once per row.
  drop policy if exists own_machines on pondwise.machines;
  create policy own_machines on pondwise.machines for all to authenticated
    using (owner_id = (select auth.uid())) with check (owner_id = (select auth.uid()));

  drop policy if exists own_branches on pondwise.branches;
  create policy own_branches on pondwise.branches for all to authenticated
    using (owner_id = (select auth.uid())) with check (owner_id = (select auth.uid()));

  drop policy if exists own_records on pondwise.records;
  create policy own_records on pondwise.records for all to authenticated
    using (owner_id = (select auth.uid())) with check (owner_id = (select auth.uid()));
end
$$;

commit;
