/*
 * Books claimed gold as owed, then settles it through the UI, or directly through GameManager when
 * no UiManager exists.
 */
#include "engagement/RewardGold.h"

#include "core/GameManager.h"
#include "ui/UiManager.h"

void OweRewardGold(int amount) {
  if (GameManager* game = GameManager::Instance()) game->OweGold(amount);
}

void FlyRewardGold(int amount) {
  if (UiManager* ui = UiManager::Instance())
    ui->CreateOwedMoney(amount);
  else if (GameManager* game = GameManager::Instance())
    game->PayOwedGold(amount);
}
