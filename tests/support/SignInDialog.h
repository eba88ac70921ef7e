#pragma once
// The game opens the sign-in dialog by itself half a second after it starts while today's reward is unclaimed; its
// backdrop covers the store and the joystick until it closes. Tests that play through input close it first, as a
// player would, by tapping its "Close".
#include <cstdio>
#include <string>

#include "bot/TapButton.h"
#include "app/GameTypes.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/ads/AdNetwork.h"
#include "platform/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "ui/UiManager.h"

namespace signin {

inline constexpr const char* kClosePath = "/Canvas/SignInDialog/Content/Close";

/// Plays the game scene of `engine` until the sign-in dialog stands open, taps its "Close" and plays until it has
/// closed; false when it never opened or would not close within a few seconds.
/// Plays until the sign-in dialog stands open (at most three seconds); false when it does not.
inline bool WaitForSignInDialog(platform::Engine& engine) {
  UiManager* ui = UiManager::Instance();
  platform::SceneObject* dialog = ui ? ui->SignInDialog() : nullptr;
  if (!dialog) return false;
  for (int i = 0; i < 180 && !(dialog->activeSelf() && ui->FindDialog("SignInDialog")->Sequence().IsComplete()); ++i) engine.Frame(1.f / 60.f);
  return dialog->activeSelf() && ui->FindDialog("SignInDialog")->Sequence().IsComplete();
}

inline bool CloseSignInDialog(platform::Engine& engine) {
  if (!WaitForSignInDialog(engine)) return false;
  platform::SceneObject* dialog = UiManager::Instance()->SignInDialog();
  auto* close = engine.activeScene()->Find(kClosePath)->GetComponent<platform::Button>();
  if (!TapButton(engine, *close)) return false;
  for (int i = 0; i < 180 && dialog->activeSelf(); ++i) engine.Frame(1.f / 60.f);
  return !dialog->activeSelf();
}

/// The centre of the button at `path` in an input script's pixels (540×960 reference window, origin top-left).
inline std::string ScriptPixels(platform::Engine& engine, const char* path) {
  const auto corners = engine.activeScene()->Find(path)->GetComponent<platform::RectTransform>()->GetWorldCorners();
  // Canvas world x and y are screen pixels from the bottom-left; scripts count from the top-left.
  const float x = (corners[0].x + corners[2].x) * 0.5f;
  const float y = float(engine.screen.height) - (corners[0].y + corners[2].y) * 0.5f;
  char text[32];
  std::snprintf(text, sizeof text, "%.0f %.0f", x, y);
  return text;
}

/// Input-script lines that tap `button` of the sign-in dialog (its "Close" by default) as soon as the dialog stands
/// open in a headless run (about 1.4 s in, the loading scene included; closed 0.35 s later); empty when it does not
/// open. Plays the start of a run in this process to find the time and place, with the ad network answering as
/// `ads` (a banner changes the layout): give it what the run's command line sets.
inline std::string CloseSignInScript(const platform::AdNetworkSettings& ads = {}, const char* button = kClosePath) {
  RegisterGameTypes();
  platform::Engine engine;  // 540×960, the reference window
  engine.System<platform::AdNetwork>().settings = ads;
  engine.scenes.LoadScene("Loading");
  for (int i = 0; i < 600 && !UiManager::Instance(); ++i) engine.Frame(1.f / 60.f);
  if (!WaitForSignInDialog(engine)) return "";
  const std::string at = ScriptPixels(engine, button);
  char lines[96];
  std::snprintf(lines, sizeof lines, "%.2f down %s\n%.2f up %s\n", engine.time.time + 0.02, at.c_str(),
                engine.time.time + 0.07, at.c_str());
  return lines;
}

}  // namespace signin
