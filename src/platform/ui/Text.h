#pragma once
// A text label drawn in its rectangle. Measuring and drawing glyphs is the front-end's; this holds what to draw
// and splits rich text into runs.
#include <string>
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/RichText.h"

namespace platform {

class Text : public ComponentOf<Text, Graphic> {
 public:
  enum class Alignment {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
  };

  Text() { color = Color(50.f / 255.f, 50.f / 255.f, 50.f / 255.f, 1.f); }

  std::string text;
  /// Glyph size in canvas units.
  int fontSize = 14;
  Alignment alignment = Alignment::UpperLeft;
  /// Honour the <color> and <size> tags (see RichText.h); when false they are shown as written.
  bool supportRichText = true;
  /// Heavier strokes, for texts that must read over a busy scene.
  bool bold = false;
  /// A rim of outlineColor this many canvas units wide around every glyph; 0 draws none.
  float outlineWidth = 0.f;
  Color outlineColor{0.f, 0.f, 0.f, 1.f};

  /// The runs to draw, in reading order, in the text's colour and size where no tag says otherwise.
  std::vector<TextRun> runs() const;
  /// What the reader sees: the text without its tags.
  std::string plainText() const;
};

}  // namespace platform
