#pragma once
// The balance report as a picture: one self-contained SVG of 1200 × 800 (no script, no external font, image or
// style sheet) that a browser or an image viewer shows. Four panels over the same axis of game minutes:
//   - the gold balance and the gold earned so far, with every purchase marked and named above the panel;
//   - the customers served so far, by product kind;
//   - the customers served and turned away in each game minute;
//   - the bot's errands, when the bot played.
// Each series is a group with an id ("gold-balance", "gold-earned", "sold-phones" … "sold-televisions",
// "served-per-minute", "turned-away-per-minute", "bot-errands") whose data-last (or data-total) attribute holds its
// final figure, and each bar of a minute carries data-minute and data-count; each purchase is a group of class
// "purchase" with data-kind, data-what, data-seconds and data-price.
#include <iosfwd>

#include "report/BalanceRecord.h"

/// Writes `record` as the report's SVG.
void WriteBalanceSvg(const BalanceRecord& record, std::ostream& out);
