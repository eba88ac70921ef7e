#pragma once
// How the daily tasks and the sign-in pay a claimed reward without losing it to a crash: the claim saves the gold
// as owed in its own save-store transaction, then the ten-coin burst pays it off as the coins land.

/// Owes `amount` to the balance (GameManager::OweGold); call it inside the claim's transaction.
void OweRewardGold(int amount);
/// Sends `amount`, already owed, to the balance as a ten-coin burst; without a display it is paid at once.
void FlyRewardGold(int amount);
