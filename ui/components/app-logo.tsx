import logoUrl from '@/assets/pondwise-logo.png';
import { cn } from '@/components/utils';

/** The product mark; fitted into whatever box the caller gives it, never cropped. */
export function AppLogo({ className }: { className?: string }) {
  return (
    <img
      src={logoUrl}
      alt="Pondwise"
      draggable={false}
      className={cn('size-full rounded-[18%] object-contain select-none', className)}
    />
  );
}
