#pragma once
// A component that shows the translation of a term in the Text of its object and follows the current language.
#include <string>

#include "platform/Component.h"

namespace platform {

/// A localised text. Content: {"type": "LocalizedText", "term": "Receive"} beside a {"type": "Text"}.
///
/// While enabled it shows the current language's translation of its term (right-to-left corrected, see
/// Localization::GetTranslation) and updates it at each change of language; when enabled again it catches up. An
/// empty term leaves the Text as it is; an object without a Text is logged once ("L10N: ...").
class LocalizedText : public ComponentOf<LocalizedText> {
 public:
  LocalizedText() = default;
  /// A copy has the term but listens to nothing until it is enabled.
  LocalizedText(const LocalizedText& other) : ComponentOf<LocalizedText>(other), term_(other.term_) {}
  LocalizedText& operator=(const LocalizedText&) = delete;

  const std::string& GetTerm() const { return term_; }
  /// Changes the term and, in a live scene, shows its translation at once.
  void SetTerm(std::string term);
  /// Shows the translation of the term in the current language now.
  void OnLocalize();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend void RegisterL10nTypes();

  std::string term_;
  int listener_ = 0;  // the language listener's id while enabled
  bool reportedNoText_ = false;
};

/// Registers LocalizedText and RtlMirror with the content loader.
void RegisterL10nTypes();

}  // namespace platform
