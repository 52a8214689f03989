import { useMemo, useState } from 'react';
import { Check, ChevronsUpDown } from 'lucide-react';
import { Button } from '@/components/button';
import { Command, CommandEmpty, CommandGroup, CommandInput, CommandItem, CommandList } from '@/components/command';
import { Popover, PopoverContent, PopoverTrigger } from '@/components/popover';
import { cn } from '@/components/utils';
import { COUNTRIES } from './choices';
import { searchCountries } from './country-search';
import { useLanguage } from '@/i18n/LanguageProvider';
import { SIGN_IN_TEXTS as m } from './texts';

interface CountryPickerProps {
  id?: string;
  value: string;
  onChange: (country: string) => void;
  disabled?: boolean;
}

export function CountryPicker({ id, value, onChange, disabled }: CountryPickerProps) {
  const { t } = useLanguage();
  const [open, setOpen] = useState(false);
  const [query, setQuery] = useState('');
  const found = useMemo(() => searchCountries(COUNTRIES, query), [query]);

  const choose = (country: string) => {
    onChange(country);
    setOpen(false);
  };

  return (
    <Popover
      open={open}
      onOpenChange={(next) => {
        setOpen(next);
        if (!next) setQuery('');
      }}
    >
      <PopoverTrigger asChild>
        <Button
          id={id}
          type="button"
          variant="outline"
          role="combobox"
          aria-expanded={open}
          disabled={disabled}
          className="w-full justify-between font-normal"
        >
          <span className={cn('truncate', !value && 'text-muted-foreground')}>{value || t(m.countryPlaceholder)}</span>
          <ChevronsUpDown className="size-4 shrink-0 opacity-50" aria-hidden />
        </Button>
      </PopoverTrigger>
      <PopoverContent className="w-(--radix-popover-trigger-width) p-0" align="start">
        {/* Our own ranking decides the order, so cmdk must not filter or re-sort. */}
        <Command shouldFilter={false}>
          <CommandInput placeholder={t(m.countrySearch)} value={query} onValueChange={setQuery} />
          <CommandList>
            <CommandEmpty>{t(m.noCountry)}</CommandEmpty>
            <CommandGroup>
              {found.map((country) => (
                <CommandItem key={country} value={country} onSelect={() => choose(country)}>
                  {country}
                  <Check className={cn('ms-auto size-4', value === country ? 'opacity-100' : 'opacity-0')} aria-hidden />
                </CommandItem>
              ))}
            </CommandGroup>
          </CommandList>
        </Command>
      </PopoverContent>
    </Popover>
  );
}
