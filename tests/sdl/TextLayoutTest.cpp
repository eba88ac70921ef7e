/*
 * Checks how a line of UTF-32 text is cut into pieces of one script, direction and style, listed
 * from left to right as they will appear. A test decodes UTF-8 where needed, lays out one line and
 * compares the pieces' text or flags. Letters inside a right-to-left piece stay in written order;
 * only the pieces are rearranged. Text already in visual order must pass through without being
 * turned again. The last test covers the UTF-8 conversion the others lean on.
 */
#include "platform/sdl/TextLayout.h"

#include <gtest/gtest.h>

#include "platform/l10n/RtlText.h"

namespace {

using platform::sdl::DecodeUtf8;
using platform::sdl::EncodeUtf8;
using platform::sdl::LayoutLine;
using platform::sdl::LayoutPiece;
using platform::sdl::Script;

std::vector<std::string> Texts(const std::vector<LayoutPiece>& pieces) {
  std::vector<std::string> out;
  for (const auto& p : pieces) out.push_back(EncodeUtf8(p.text));
  return out;
}

TEST(TextLayout, LatinTextIsOneLeftToRightPiece) {
  const auto pieces = LayoutLine(U"Gold 100!");
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_FALSE(pieces[0].rightToLeft);
  EXPECT_EQ(pieces[0].script, Script::Latin);
}

TEST(TextLayout, ChineseAndLatinSplitByScriptInReadingOrder) {
  const auto pieces = LayoutLine(DecodeUtf8("金币 Gold"));
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[0].script, Script::Han);
  EXPECT_EQ(EncodeUtf8(pieces[0].text), "金币 ") << "the space joins the script before it";
  EXPECT_EQ(pieces[1].script, Script::Latin);
  EXPECT_FALSE(pieces[0].rightToLeft || pieces[1].rightToLeft);
}

TEST(TextLayout, ArabicIsRightToLeftAndKeepsItsWrittenOrder) {
  const std::string word = "مرحبا";
  const auto pieces = LayoutLine(DecodeUtf8(word));
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_TRUE(pieces[0].rightToLeft);
  EXPECT_EQ(pieces[0].script, Script::Arabic);
  EXPECT_EQ(EncodeUtf8(pieces[0].text), word) << "the shaper, not the layout, turns the letters around";
}

TEST(TextLayout, RightToLeftParagraphsPutLaterPiecesToTheLeft) {
  struct Case {
    const char* text;
    std::vector<std::string> visual;
  };
  // Expected pieces run left to right on screen, so a right-to-left sentence lists its last word
  // first; the digits of 100 keep their own order.
  const Case cases[] = {
      {"سلام abc", {"abc", "سلام "}},
      {"لدي 100 ذهب", {"ذهب", "100", "لدي "}},
      {"abc سلام", {"abc ", "سلام"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> texts = Texts(LayoutLine(DecodeUtf8(c.text)));
    // Spaces between directions may settle on either side; compare without them.
    for (auto& t : texts) std::erase(t, ' ');
    std::vector<std::string> expected = c.visual;
    for (auto& t : expected) std::erase(t, ' ');
    // A piece that held only spaces is empty by now and would upset the comparison.
    std::erase(texts, std::string());
    EXPECT_EQ(texts, expected) << c.text;
  }
}

TEST(TextLayout, AWrappedLineKeepsItsParagraphsDirection) {
  using platform::sdl::ParagraphDirection;
  EXPECT_EQ(platform::sdl::DirectionOf(DecodeUtf8("مرحبا abc")), ParagraphDirection::RightToLeft);
  EXPECT_EQ(platform::sdl::DirectionOf(DecodeUtf8("abc مرحبا")), ParagraphDirection::LeftToRight);
  // Digits and punctuation give no direction of their own, so the answer falls back to left to
  // right.
  EXPECT_EQ(platform::sdl::DirectionOf(U"123 !"), ParagraphDirection::LeftToRight);
  // The second line of a right-to-left paragraph that happens to start with Latin still reads right to left.
  const auto pieces = LayoutLine(DecodeUtf8("abc سلام"), {}, ParagraphDirection::RightToLeft);
  std::vector<std::string> texts = Texts(pieces);
  for (auto& t : texts) std::erase(t, ' ');
  std::erase(texts, std::string());
  // The first word, abc, sits on the right; judged by its own first letter the line would read
  // left to right.
  EXPECT_EQ(texts, (std::vector<std::string>{"سلام", "abc"}));
}

TEST(TextLayout, StyleChangesStartNewPieces) {
  const std::u32string line = U"abcdef";
  // One style for each character; the change at index 3 splits text that shares script and
  // direction.
  const std::vector<int> styles{0, 0, 0, 1, 1, 1};
  const auto pieces = LayoutLine(line, styles);
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[0].text, U"abc");
  EXPECT_EQ(pieces[0].style, 0);
  EXPECT_EQ(pieces[1].text, U"def");
  EXPECT_EQ(pieces[1].style, 1);
}

TEST(TextLayout, TextAlreadyInVisualOrderIsLeftAsItStands) {
  const std::u32string visual = DecodeUtf8(platform::ToVisualOrder("مرحبا بكم 7"));
  ASSERT_TRUE(platform::sdl::IsVisualOrder(visual));
  std::u32string joined;
  for (const auto& piece : LayoutLine(visual)) {
    EXPECT_FALSE(piece.rightToLeft);
    joined += piece.text;
  }
  EXPECT_EQ(joined, visual);
  EXPECT_FALSE(platform::sdl::IsVisualOrder(DecodeUtf8("مرحبا")));
}

TEST(TextLayout, Utf8RoundTripsAndBrokenBytesBecomeReplacementCharacters) {
  const std::string text = "a金€😀ب";
  EXPECT_EQ(EncodeUtf8(DecodeUtf8(text)), text);
  EXPECT_EQ(DecodeUtf8(text).size(), 5u);
  // The literal is split because \xff would otherwise swallow the b as another hex digit.
  EXPECT_EQ(DecodeUtf8("a\xff" "b"), U"a\uFFFDb");
  // Two bytes of a three-byte character: each one becomes its own replacement.
  EXPECT_EQ(DecodeUtf8("\xe4\xb8"), U"\uFFFD\uFFFD") << "a cut sequence";
}

}  // namespace
