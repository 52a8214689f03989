-- What the hosted service already provides before any migration runs: the roles its REST
-- gateway switches to and the `auth` schema with `auth.uid()`. Applied only to the local
-- PostgreSQL of `make run` and `make test`; a hosted project has all of this and never gets
-- this file. Re-runnable, and one transaction.

begin;

do $$
begin
  if not exists (select 1 from pg_catalog.pg_roles where rolname = 'anon') then
    create role anon nologin noinherit;
  end if;
  if not exists (select 1 from pg_catalog.pg_roles where rolname = 'authenticated') then
    create role authenticated nologin noinherit;
  end if;
  -- The role the gateway logs in as: it holds no rights of its own and only switches to one of
  -- the two above for each request.
  if not exists (select 1 from pg_catalog.pg_roles where rolname = 'authenticator') then
    create role authenticator login noinherit;
  end if;
end
$$;

grant anon, authenticated to authenticator;

create schema if not exists auth;
grant usage on schema auth to anon, authenticated;

-- The signed-in user's id: the `sub` claim of the session token the gateway checked.
create or replace function auth.uid() returns uuid
language sql stable
as $$
  select nullif(
    coalesce(
      current_setting('request.jwt.claim.sub', true),
      (nullif(current_setting('request.jwt.claims', true), '')::jsonb ->> 'sub')
    ),
    ''
  )::uuid
$$;

-- Like the hosted service: nobody but the roles given rights below creates objects in public.
revoke create on schema public from public;
grant usage on schema public to anon, authenticated;

commit;
