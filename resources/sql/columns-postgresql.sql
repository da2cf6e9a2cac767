-- Run on every connection to a server ledger. Ledgers made when the link
-- table's path columns took 20 characters get them as wide as the schema has
-- them now; a ledger whose columns are wide already is left as it is.
do $$ begin if exists (select 1 from information_schema.columns where table_schema = current_schema() and table_name = 'link' and ((column_name in ('lpfile', 'lpparameters') and character_maximum_length < 4096) or (column_name = 'note' and character_maximum_length < 250))) then alter table link alter column lpFile type varchar(4096), alter column lpParameters type varchar(4096), alter column Note type varchar(250); end if; end $$;
