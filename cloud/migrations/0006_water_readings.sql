-- The water readings of the ponds join the stores a copy may hold, after the expenses and payments, as the
-- program's store catalogue lists them.
-- Plain SQL, re-runnable; after 0005. One transaction.

begin;

create or replace function pondwise.business_stores() returns text[]
language sql immutable parallel safe
as $$
  select array['items', 'vendors', 'ponds', 'purchases', 'feed', 'settings',
               'customers', 'products', 'sales', 'deaths', 'aiChats', 'samplings',
               'expenses', 'payments', 'waterReadings']
$$;

commit;
