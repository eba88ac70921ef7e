#pragma once
// The ad managers in a live "Game" scene on the offline ad network, with the log lines they write.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "ads/GoogleAdManager.h"
#include "platform/Clock.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/ads/AdNetwork.h"

namespace fixture {

class AdsTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.f / 60.f;
  static constexpr float kLoad = 0.5f;

  AdsTest() {
    network.settings.loadSeconds = kLoad;
    reachability = &engine.Service<platform::Device>().UseReachability(
        std::make_unique<platform::FixedReachability>(platform::NetworkReachability::ReachableViaLocalAreaNetwork));
    listener = platform::Log::AddListener([this](std::string_view line) { log.emplace_back(line); });
  }
  ~AdsTest() override { platform::Log::RemoveListener(listener); }

  /// The managers' object ("AdsManager" with the adapter and the manager); they initialise at once.
  void Start(bool testMode = true, const std::string& sceneName = "Game") {
    platform::Scene& scene = engine.scenes.CreateScene(sceneName);
    auto object = std::make_unique<platform::SceneObject>("AdsManager");
    adapter = &object->AddComponent<GoogleAdManager>();
    ads = &object->AddComponent<AdsManager>();
    ads->adMob = platform::Ref<GoogleAdManager>(adapter);
    ads->isTestMode = testMode;
    scene.AddRoot(std::move(object));
  }
  void Run(double seconds) {
    for (long long i = 0, n = std::llround(seconds * 60.0); i < n; ++i) engine.Frame(kFrame);
  }
  /// Started, with the first interstitial and rewarded ad (and the banner) loaded.
  void StartLoaded() {
    Start();
    Run(kLoad + 0.1);
  }
  /// Asks for a rewarded ad for `type` that `receiver` pays (counting in `paid`).
  void ShowRewarded(RewardAdType type) {
    ads->ShowRewardedAd(type, *receiver, [this] { ++paid; });
  }
  /// Shows a rewarded ad for `type` and watches it until it closes itself (the reward earned).
  void WatchRewarded(RewardAdType type) {
    ShowRewarded(type);
    Run(network.settings.rewardedSeconds + network.settings.autoCloseSeconds + 0.1);
  }
  /// Shows a rewarded ad for `type` and taps its close button a second later.
  void CloseRewardedEarly(RewardAdType type) {
    ShowRewarded(type);
    Run(1.0);
    network.CloseFullScreen();
    engine.Frame(kFrame);
  }
  int Lines(const std::string& part) const {
    return int(std::count_if(log.begin(), log.end(), [&](const std::string& l) { return l.find(part) != l.npos; }));
  }
  float timeScale() const { return engine.time.timeScale; }

  platform::Engine engine;
  platform::AdNetwork& network = engine.System<platform::AdNetwork>();
  platform::FixedReachability* reachability = nullptr;
  GoogleAdManager* adapter = nullptr;
  AdsManager* ads = nullptr;
  /// Who the rewarded ads of ShowRewarded pay; reset it to play a receiver that is gone.
  std::unique_ptr<platform::Referable> receiver = std::make_unique<platform::Referable>();
  int paid = 0;
  std::vector<std::string> log;
  int listener = 0;
};

}  // namespace fixture
