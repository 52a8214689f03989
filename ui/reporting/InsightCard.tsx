// The business insight card: the four insight texts as slides of a looping carousel that moves
// on by itself every nine seconds, except while the pointer rests on it.

import useEmblaCarousel from 'embla-carousel-react';
import { ArrowLeft, ArrowRight, HeartPulse, Sparkles, TriangleAlert, Users, Utensils, Wallet, type LucideIcon } from 'lucide-react';
import * as React from 'react';
import { Badge } from '@/components/badge';
import { Button } from '@/components/button';
import { Card } from '@/components/card';
import { cn } from '@/components/utils';
import type { InsightKey, InsightSet } from './insights';

export const AUTOPLAY_MS = 9000;

interface Slide {
  key: InsightKey;
  title: string;
  icon: LucideIcon;
  iconClass: string;
  text: string;
  danger: boolean;
}

function slidesOf(insights: InsightSet): Slide[] {
  return [
    { key: 'money', title: 'Money & Profits', icon: Wallet, iconClass: 'text-emerald-500', text: insights.money, danger: false },
    {
      key: 'pond',
      title: 'Pond Health',
      icon: HeartPulse,
      iconClass: insights.alertHigh ? 'text-destructive' : 'text-sky-500',
      text: insights.pond,
      danger: insights.alertHigh,
    },
    { key: 'customers', title: 'Best Customers', icon: Users, iconClass: 'text-violet-500', text: insights.customers, danger: false },
    { key: 'food', title: 'Feeding History', icon: Utensils, iconClass: 'text-amber-500', text: insights.food, danger: false },
  ];
}

/** Moves to the next slide after a full wait without the pointer; any slide change starts a new wait. */
function useAutoplay(api: ReturnType<typeof useEmblaCarousel>[1], paused: boolean) {
  const [selected, setSelected] = React.useState(0);
  React.useEffect(() => {
    if (!api) return;
    const onSelect = () => setSelected(api.selectedScrollSnap());
    api.on('select', onSelect).on('reInit', onSelect);
    return () => {
      api.off('select', onSelect).off('reInit', onSelect);
    };
  }, [api]);
  React.useEffect(() => {
    if (!api || paused) return;
    const timer = window.setTimeout(() => api.scrollNext(), AUTOPLAY_MS);
    return () => window.clearTimeout(timer);
  }, [api, paused, selected]);
  return selected;
}

export function InsightCard({ insights }: { insights: InsightSet }) {
  const [viewportRef, api] = useEmblaCarousel({ loop: true, align: 'start' });
  const [pointerInside, setPointerInside] = React.useState(false);
  const selected = useAutoplay(api, pointerInside);
  const slides = slidesOf(insights);

  const onKeyDown = (event: React.KeyboardEvent) => {
    if (event.key === 'ArrowLeft') {
      event.preventDefault();
      api?.scrollPrev();
    } else if (event.key === 'ArrowRight') {
      event.preventDefault();
      api?.scrollNext();
    }
  };

  return (
    <Card className="gap-3 py-4">
      <div className="flex items-center gap-2 px-4 sm:px-6">
        <Sparkles aria-hidden className="size-5 text-primary" />
        <h2 className="font-semibold">Pondwise AI Business insight</h2>
      </div>
      <div
        role="region"
        aria-roledescription="carousel"
        aria-label="Business insights"
        className="relative px-4 sm:px-14"
        onKeyDownCapture={onKeyDown}
        onPointerEnter={() => setPointerInside(true)}
        onPointerLeave={() => setPointerInside(false)}
      >
        <div ref={viewportRef} tabIndex={0} className="overflow-hidden rounded-lg outline-none focus-visible:ring-[3px] focus-visible:ring-ring/50">
          <div className="-ml-4 flex">
            {slides.map((slide, index) => (
              <div
                key={slide.key}
                role="group"
                aria-roledescription="slide"
                aria-label={slide.title}
                data-key={slide.key}
                data-selected={index === selected}
                className="min-w-0 shrink-0 grow-0 basis-full pl-4"
              >
                <SlideBox slide={slide} />
              </div>
            ))}
          </div>
        </div>
        <EdgeButton side="previous" onClick={() => api?.scrollPrev()} />
        <EdgeButton side="next" onClick={() => api?.scrollNext()} />
      </div>
    </Card>
  );
}

/** A round button at the carousel's edge, shown on windows at least 640 px wide. */
function EdgeButton({ side, onClick }: { side: 'previous' | 'next'; onClick: () => void }) {
  const Icon = side === 'previous' ? ArrowLeft : ArrowRight;
  return (
    <Button
      variant="outline"
      size="icon-sm"
      className={cn('absolute top-1/2 hidden -translate-y-1/2 rounded-full sm:inline-flex', side === 'previous' ? 'left-3' : 'right-3')}
      aria-label={side === 'previous' ? 'Previous slide' : 'Next slide'}
      onClick={onClick}
    >
      <Icon aria-hidden />
    </Button>
  );
}

function SlideBox({ slide }: { slide: Slide }) {
  const Icon = slide.icon;
  return (
    <div
      className={cn(
        // As tall as its text: a narrow window wraps a long insight into many lines, none hidden.
        'flex h-full min-h-[130px] flex-col gap-2 rounded-lg border p-4',
        slide.danger ? 'border-red-500/40 bg-red-500/10' : 'bg-muted/40',
      )}
    >
      <div className="flex items-center justify-between gap-2">
        <h3 className="flex items-center gap-2 text-sm font-medium">
          <Icon aria-hidden className={cn('size-4 shrink-0', slide.iconClass)} />
          {slide.title}
        </h3>
        {slide.danger ? (
          <Badge variant="destructive">
            <TriangleAlert aria-hidden />
            Action needed
          </Badge>
        ) : null}
      </div>
      <p className="text-sm leading-relaxed whitespace-pre-line">{slide.text}</p>
    </div>
  );
}
