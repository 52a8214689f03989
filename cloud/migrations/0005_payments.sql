-- Payments against sales and purchase invoices join the stores a copy may hold.
--
-- Plain SQL, re-runnable; after 0004. One transaction, so that a push sees either the old list
-- or the new one.

begin;

create or replace function pondwise.business_stores() returns text[]
language sql immutable parallel safe
as $$
  select array['items', 'vendors', 'ponds', 'purchases', 'feed', 'settings',
               'customers', 'products', 'sales', 'deaths', 'aiChats', 'samplings', 'expenses', 'payments']
$$;

commit;
