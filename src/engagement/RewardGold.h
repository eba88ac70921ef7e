#pragma once
// How the daily tasks and the sign-in pay a claimed reward without losing it to a crash: the claim saves the gold
// as owed in its own save-store transaction, then the ten-coin burst pays it off as the coins land.

/// Owes `amount` to the balance (GameManager::OweGold); call it inside the claim's transaction.
void OweRewardGold(int amount);
/// Sends `amount`, already owed, to the balance as a ten-coin burst; without a display it is paid at once.
void FlyRewardGold(int amount);

namespace platform {
class Referable;
}

/// The service desk's, warehouse's and upgrade console's "+$500": asks for a rewarded ad of reason GetMoney that `receiver` pays.
/// Watched to its end (and `receiver` still there) it closes those dialogs and pays PayAdGold.
void LookAdsForGold(const platform::Referable& receiver);
/// Owes Config::LookAdsGetMoneyNum gold (saved before the coins fly, so a game ended before they land still pays
/// it at the next start) and sends it to the balance as a burst; those dialogs close first.
void PayAdGold();
