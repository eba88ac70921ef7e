/*
 * Turns a label's string into styled runs or bare text, treating tags as markup only when
 * supportRichText is set.
 */
#include "platform/ui/Text.h"

namespace platform {

std::vector<TextRun> Text::runs() const {
  if (supportRichText) return ParseRichText(text, color, fontSize);
  if (text.empty()) return {};
  return {TextRun{text, color, fontSize}};
}

std::string Text::plainText() const { return supportRichText ? StripRichText(text) : text; }

}  // namespace platform
