#pragma once
// The right-to-left correction for renderers that draw glyphs strictly left to right: Arabic text is reordered
// from the order it is written in (logical) to the order it is seen in (visual), and its letters take their joined
// forms, with fribidi.
#include <string>
#include <string_view>

namespace platform {

/// `logical` (UTF-8) in visual order, line by line (lines stay in their order): each line is laid out as a
/// right-to-left paragraph by the Unicode bidirectional algorithm, Arabic letters are replaced by their
/// presentation forms (initial, medial, final, isolated, lam-alef ligatures), mirrored characters such as brackets
/// are mirrored, and runs of digits and Latin text keep their left-to-right order. Text that is not valid UTF-8 is
/// returned unchanged.
std::string ToVisualOrder(std::string_view logical);

}  // namespace platform
