// The pond economics' own words: the reason behind each "—" (shown as the cell's tooltip and
// listed under the printed table) and the names of the lines the whole-cost and profit-and-loss
// tables make up. Written in the interface language at the moment the figures are worked out;
// the report's tab is drawn afresh when the language changes, so the figures are too.

import { formatMessage } from '@/i18n/catalogue';
import { defineMessages, type Message, type MessageValues } from '@/i18n/messages';

export const REASONS = defineMessages({
  noPond: { id: 'report.economics.noPond', defaultMessage: 'No pond' },
  noPondFeed: { id: 'report.economics.noPondFeed', defaultMessage: 'No pond: feed is allocated to ponds' },
  noPondCosts: { id: 'report.economics.noPondCosts', defaultMessage: 'No pond: feed and pond expenses are kept by pond' },
  noSampling: { id: 'report.economics.noSampling', defaultMessage: 'No sampling of {name} yet' },
  noWeightAt: { id: 'report.economics.noWeightAt', defaultMessage: 'No weight of {name} at {date}' },
  noWeightAtStart: {
    id: 'report.economics.noWeightAtStart',
    defaultMessage: 'No weight of {name} at {date}: no sampling before it and no stocking weight',
  },
  noStockingWeight: { id: 'report.economics.noStockingWeight', defaultMessage: 'No stocking weight for {name}' },
  saleBeforeSampling: {
    id: 'report.economics.saleBeforeSampling',
    defaultMessage: 'A sale of {name} on {date} comes before its first sampling, and it has no stocking weight',
  },
  saleByCount: {
    id: 'report.economics.saleByCount',
    defaultMessage: 'A sale of {name} on {date} was sold by count, and no weight of its fish is known then',
  },
  pondShared: {
    id: 'report.economics.pondShared',
    defaultMessage: "Feed goes to the pond, which holds {count, plural, one {# product} other {# products}}: see the pond's total",
  },
  pondHeldAnother: {
    id: 'report.economics.pondHeldAnother',
    defaultMessage: "{pond} held another stock at the same time: its feed and expenses are in the pond's total",
  },
  noFishAlive: { id: 'report.economics.noFishAlive', defaultMessage: 'No fish alive' },
  noFishStocked: { id: 'report.economics.noFishStocked', defaultMessage: 'No fish stocked' },
  noFeedAllocated: { id: 'report.economics.noFeedAllocated', defaultMessage: 'No feed allocated to the pond in the period' },
  noWeightGained: { id: 'report.economics.noWeightGained', defaultMessage: 'No weight gained in the period' },
  tooFewWeighed: {
    id: 'report.economics.tooFewWeighed',
    defaultMessage: 'The latest sampling weighed too few fish to tell whether the fish gained weight',
  },
  feedCostUnknown: { id: 'report.economics.feedCostUnknown', defaultMessage: 'Feed cost unknown: {reason}' },
  needsFcr: { id: 'report.economics.needsFcr', defaultMessage: 'Needs the FCR: {reason}' },
  typeTarget: { id: 'report.economics.typeTarget', defaultMessage: 'Type a target weight' },
  needsTwoSamplings: { id: 'report.economics.needsTwoSamplings', defaultMessage: 'Needs two samplings of {name} to see its growth' },
  noGrowth: { id: 'report.economics.noGrowth', defaultMessage: '{name} did not grow between its last two samplings' },
  notByWeight: { id: 'report.economics.notByWeight', defaultMessage: '{name} is counted in {unit}, not by weight' },
  noUnit: { id: 'report.economics.noUnit', defaultMessage: '{name} has no unit' },
  anAllocatedItem: { id: 'report.economics.anAllocatedItem', defaultMessage: 'An allocated item' },
  noPurchasePrice: { id: 'report.economics.noPurchasePrice', defaultMessage: 'No purchase price for {name}' },
  noFingerlings: { id: 'report.economics.noFingerlings', defaultMessage: 'No Fingerlings expense for {name}' },
  noArea: { id: 'report.economics.noArea', defaultMessage: '{name} has no area' },
  noAreaShared: {
    id: 'report.economics.noAreaShared',
    defaultMessage: "{name} has no area, and the farm's expenses are shared by pond area × days stocked",
  },
  nothingProduced: { id: 'report.economics.nothingProduced', defaultMessage: 'Nothing harvested or standing' },
  nothingToSell: { id: 'report.economics.nothingToSell', defaultMessage: 'No fish left to sell, and the revenue did not cover the costs' },
});

export const LINES = defineMessages({
  pondNumber: { id: 'report.economics.pondNumber', defaultMessage: 'Pond #{id}' },
  pondTotal: { id: 'report.economics.pondTotal', defaultMessage: '{pond} total' },
  noPondTotal: { id: 'report.economics.noPondTotal', defaultMessage: 'No pond total' },
  farm: { id: 'report.profitLoss.farm', defaultMessage: 'Farm' },
  revenue: { id: 'report.profitLoss.revenue', defaultMessage: 'Revenue' },
  feed: { id: 'report.profitLoss.feed', defaultMessage: 'Feed' },
  farmShare: { id: 'report.profitLoss.farmShare', defaultMessage: 'Share of farm expenses' },
  farmShareOf: { id: 'report.profitLoss.farmShareOf', defaultMessage: 'Share of farm expenses ({percent}%: {area} m² × {days} d)' },
  profit: { id: 'report.profitLoss.profit', defaultMessage: 'Profit' },
});

/** One of the economics' words, in the language in force. */
export const says = (message: Message, values?: MessageValues): string => formatMessage(message, values);
