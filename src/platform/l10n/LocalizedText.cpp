/*
 * Keeps the Text beside it showing one term's translation. OnLocalize does the work, and it runs
 * on enabling, at each language change through the listener that OnEnable adds, and from SetTerm
 * once the object is in a scene.
 */
#include "platform/l10n/LocalizedText.h"

#include "platform/ComponentRegistry.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/l10n/Localization.h"
#include "platform/l10n/RtlMirror.h"
#include "platform/ui/Text.h"

namespace platform {

void LocalizedText::SetTerm(std::string term) {
  term_ = std::move(term);
  if (gameObject().scene()) OnLocalize();
}

void LocalizedText::OnLocalize() {
  if (term_.empty()) return;
  Text* text = gameObject().GetComponent<Text>();
  if (!text) {
    if (!reportedNoText_) Log::Line("L10N: " + gameObject().Path() + " has no Text to show \"" + term_ + "\"");
    reportedNoText_ = true;
    return;
  }
  text->text = engine().System<Localization>().GetTranslation(term_);
}

void LocalizedText::OnEnable() {
  // A nonzero id means already registered, so a repeated enable adds no second listener.
  if (!listener_) listener_ = engine().System<Localization>().AddLanguageListener([this] { OnLocalize(); });
  OnLocalize();
}

void LocalizedText::OnDisable() {
  if (!listener_) return;
  // The listener captures this, so it must be removed before the component goes; FindSystem's
  // result is checked for null first.
  if (auto* localization = engine().FindSystem<Localization>()) localization->RemoveLanguageListener(listener_);
  listener_ = 0;
}

void RegisterL10nTypes() {
  ComponentRegistry::Global().Register<LocalizedText>("LocalizedText").Field("term", &LocalizedText::term_);
  ComponentRegistry::Global().Register<RtlMirror>("RtlMirror");
}

}  // namespace platform
