-- Expenses: costs other than feed bought through purchases (fingerlings, labour, power, ...),
-- kept in the copy like every other business store.
--
-- Plain SQL, re-runnable; after 0003. The list below is every store the copy holds, in the
-- order the program's backups list them.

begin;

create or replace function pondwise.business_stores() returns text[]
language sql immutable parallel safe
as $$
  select array['items', 'vendors', 'ponds', 'purchases', 'feed', 'settings',
               'customers', 'products', 'sales', 'deaths', 'aiChats', 'samplings',
               'expenses']
$$;

commit;
