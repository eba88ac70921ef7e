/*
 * Tests the conditions in turn and refuses at the first that fails; both time limits are
 * inclusive.
 */
#include "core/InterstitialPacing.h"

#include "core/Config.h"

bool InterstitialDue(const InterstitialMoment& now) {
  if (now.sinceAd < float(Config::videoAdsTime) || !now.dragging || !now.loaded) return false;
  if (now.dialog || now.showcase || now.guideHand) return false;
  return now.sinceDialog >= InterstitialQuietAfterDialog;
}
