/*
 * Renders text blocks into pictures and checks both the pixels and the list of placed pieces that
 * comes with them. A block holds runs of text with colour and size; the renderer splits them into
 * pieces with a face, direction and position, and tests read those to learn which font drew what.
 * Ink is measured from the alpha channel. One test shapes the same Arabic word directly with
 * HarfBuzz, and another counts cached pictures, which works because every test gets a fresh
 * renderer.
 */
#include "platform/sdl/TextRenderer.h"

#include <gtest/gtest.h>
#include <hb.h>

#include "platform/l10n/RtlText.h"

namespace {

using platform::Color;
using platform::TextRun;
using platform::sdl::DecodeUtf8;
using platform::sdl::FontFace;
using platform::sdl::FontLibrary;
using platform::sdl::TextBlock;
using platform::sdl::TextImage;
using platform::sdl::TextRenderer;

const Color kWhite{1, 1, 1, 1};

TextBlock Plain(const std::string& text, int size = 24) {
  TextBlock block;
  block.runs = {TextRun{text, kWhite, size}};
  return block;
}

// Columns of the picture that hold any ink.
int InkColumns(const platform::sdl::Image& image, int fromX = 0, int toX = -1) {
  // A negative end means the full width, which a default argument cannot take from image.
  if (toX < 0) toX = image.width;
  int columns = 0;
  for (int x = fromX; x < toX; ++x) {
    for (int y = 0; y < image.height; ++y) {
      if (image.At(x, y)[3] > 60) {
        ++columns;
        break;
      }
    }
  }
  return columns;
}

void ExpectEveryGlyphProvided(TextRenderer& renderer, const TextImage& image) {
  // A fatal assertion here ends only this helper; the calling test carries on.
  ASSERT_FALSE(image.pieces.empty());
  for (const auto& piece : image.pieces)
    for (char32_t c : piece.text)
      EXPECT_TRUE(renderer.fonts().Provides(piece.face, c)) << "U+" << std::hex << unsigned(c) << " would be a box";
}

class TextRendering : public ::testing::Test {
 protected:
  TextRenderer renderer;
};

TEST_F(TextRendering, ChineseSampleIsDrawnWithTheHeiFaceWithoutMissingGlyphs) {
  const auto image = renderer.Render(Plain("欢迎光临电子商店：金币"));
  ExpectEveryGlyphProvided(renderer, *image);
  for (const auto& piece : image->pieces) EXPECT_EQ(piece.face, FontFace::Hei);
  EXPECT_GT(InkColumns(image->image), image->image.width / 2) << "eleven glyphs leave ink across the line";
}

// The shaper is asked for what the layout chose: the piece's face, direction and script. HarfBuzz then gives the
// glyphs in visual order, which for right-to-left text means the written order reversed, in joined forms.
TEST_F(TextRendering, ArabicSampleIsShapedRightToLeftWithTheDejaVuFace) {
  const std::string word = "مرحبا";
  const auto image = renderer.Render(Plain(word + " بكم"));
  ExpectEveryGlyphProvided(renderer, *image);
  ASSERT_EQ(image->pieces.size(), 1u);
  const auto& piece = image->pieces[0];
  EXPECT_EQ(piece.face, FontFace::DejaVu);
  ASSERT_TRUE(piece.rightToLeft);
  EXPECT_GT(InkColumns(image->image), 20);

  // Shapes with HarfBuzz directly, taking direction and script from the rendered piece, so a wrong
  // choice by the layout shows up in the glyphs.
  hb_blob_t* blob = hb_blob_create_from_file(FontLibrary::kDejaVuPath);
  hb_face_t* face = hb_face_create(blob, 0);
  hb_font_t* font = hb_font_create(face);
  auto shape = [&](const std::string& text) {
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf8(buffer, text.c_str(), -1, 0, -1);
    hb_buffer_set_direction(buffer, piece.rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer, hb_script_from_string(platform::sdl::ScriptTag(piece.script), -1));
    // Fills in only what is still unset, here the language; direction and script stay as set
    // above.
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(font, buffer, nullptr, 0);
    unsigned count = 0;
    hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    std::vector<std::pair<unsigned, unsigned>> glyphs;  // (cluster, glyph)
    // After shaping, codepoint holds a glyph index, and cluster the byte offset of the source
    // letter.
    for (unsigned i = 0; i < count; ++i) glyphs.push_back({info[i].cluster, info[i].codepoint});
    hb_buffer_destroy(buffer);
    return glyphs;
  };
  const auto shaped = shape(word);
  ASSERT_GE(shaped.size(), 4u);
  // Each of these letters takes two UTF-8 bytes, so without ligatures the clusters read 8, 6, 4,
  // 2, 0 from left to right.
  for (std::size_t i = 1; i < shaped.size(); ++i)
    EXPECT_GT(shaped[i - 1].first, shaped[i].first) << "glyphs run from the last letter on the left to the first";
  for (unsigned g : {shaped.front().second, shaped.back().second}) EXPECT_NE(g, 0u) << "no missing glyph";
  // A lone meem is the reference form. The word's first letter is last in visual order, hence
  // back().
  const unsigned isolatedMeem = shape("م").front().second;
  EXPECT_NE(shaped.back().second, isolatedMeem) << "the first letter takes its joined (initial) form";
  hb_font_destroy(font);
  hb_face_destroy(face);
  hb_blob_destroy(blob);
}

TEST_F(TextRendering, ArabicAlreadyInVisualOrderFindsEveryPresentationForm) {
  const auto image = renderer.Render(Plain(platform::ToVisualOrder("مرحبا بكم في المتجر")));
  ExpectEveryGlyphProvided(renderer, *image);
  // Text that is already turned must be drawn left to right, or it would be reversed a second
  // time.
  for (const auto& piece : image->pieces) EXPECT_FALSE(piece.rightToLeft);
}

TEST_F(TextRendering, MixedLineDrawsEachScriptWithItsFace) {
  const auto image = renderer.Render(Plain("金币 Gold ذهب"));
  ExpectEveryGlyphProvided(renderer, *image);
  ASSERT_EQ(image->pieces.size(), 3u);
  EXPECT_EQ(image->pieces[0].face, FontFace::Hei);
  EXPECT_EQ(image->pieces[2].face, FontFace::DejaVu);
  EXPECT_LT(image->pieces[0].x, image->pieces[1].x);
  EXPECT_LT(image->pieces[1].x, image->pieces[2].x);
}

TEST_F(TextRendering, RichTextRunsKeepTheirColourAndSize) {
  TextBlock block;
  block.runs = {TextRun{"AAAA", Color(1, 0, 0, 1), 20}, TextRun{"BBBB", Color(0, 0, 1, 1), 40}};
  const auto image = renderer.Render(block);
  ASSERT_EQ(image->pieces.size(), 2u);
  const auto& red = image->pieces[0];
  const auto& blue = image->pieces[1];
  // Twice the font size need not give exactly twice the height, so more than one and a half times
  // is enough.
  EXPECT_GT(blue.height, red.height * 3 / 2) << "<size> makes its run larger";
  auto colourAt = [&](const platform::sdl::PlacedPiece& piece) {
    for (int x = piece.x; x < piece.x + piece.width; ++x)
      for (int y = piece.y; y < piece.y + piece.height; ++y)
        if (image->image.At(x, y)[3] > 200) return image->image.ColorAt(x, y);
    // Transparent black if no solid pixel turns up, which matches neither expected colour.
    return Color(0);
  };
  EXPECT_EQ(platform::Vec3(colourAt(red)), platform::Vec3(1, 0, 0));
  EXPECT_EQ(platform::Vec3(colourAt(blue)), platform::Vec3(0, 0, 1));
}

TEST_F(TextRendering, WrapsLongLinesAtSpacesAndBetweenChineseCharacters) {
  struct Case {
    const char* text;
    int minLines;
  };
  const Case cases[] = {
      {"Collect the money and unlock the next area of the shop", 3},
      {"顾客在柜台前等待你把商品交给他们然后付款", 3},
  };
  for (const Case& c : cases) {
    TextBlock block = Plain(c.text, 20);
    block.wrapWidth = 160;
    const auto image = renderer.Render(block);
    EXPECT_GE(image->lineCount, c.minLines) << c.text;
    EXPECT_LE(image->image.width, 160) << c.text;
    std::u32string rejoined;
    for (const auto& piece : image->pieces) rejoined += piece.text;
    std::u32string expected = DecodeUtf8(c.text);
    // Spaces at a break may be dropped, so both sides are compared without them.
    std::erase(rejoined, U' ');
    std::erase(expected, U' ');
    EXPECT_EQ(rejoined, expected) << "nothing is lost at the breaks";
  }
}

TEST_F(TextRendering, ExplicitBreaksMakeLinesAndAlignmentPlacesThem) {
  TextBlock block = Plain("a\nwide line");
  block.align = TextBlock::Align::Right;
  const auto image = renderer.Render(block);
  ASSERT_EQ(image->lineCount, 2);
  ASSERT_EQ(image->pieces.size(), 2u);
  // Right alignment puts the short line's end at the picture's edge, whose width comes from the
  // longer line.
  EXPECT_EQ(image->pieces[0].x + image->pieces[0].width, image->image.width) << "right-aligned short line";
  EXPECT_GT(image->pieces[1].y, image->pieces[0].y);
}

TEST_F(TextRendering, UnchangedTextsComeFromTheCache) {
  const auto first = renderer.Render(Plain("$120"));
  EXPECT_EQ(renderer.Render(Plain("$120")), first);
  EXPECT_NE(renderer.Render(Plain("$121")), first);
  TextBlock bigger = Plain("$120");
  bigger.pixelsPerUnit = 2.f;
  EXPECT_NE(renderer.Render(bigger), first) << "a new scale is a new picture";
  // $120, $121 and $120 at double scale; the repeated $120 added nothing.
  EXPECT_EQ(renderer.cachedCount(), 3u);
  renderer.EndFrame(1);
  EXPECT_EQ(renderer.cachedCount(), 3u);
  // The first EndFrame(1) kept all three, since each had just been asked for. Only $120 is
  // rendered again, so the second one drops the other two.
  renderer.Render(Plain("$120"));
  renderer.EndFrame(1);
  EXPECT_EQ(renderer.cachedCount(), 1u) << "pictures not asked for lately are dropped";
}

TEST_F(TextRendering, EmptyTextGivesAnEmptyPicture) {
  EXPECT_TRUE(renderer.Render(Plain(""))->image.empty());
  EXPECT_TRUE(renderer.Render(TextBlock{})->image.empty());
}

}  // namespace

namespace {

TEST_F(TextRendering, BoldStrokesAreHeavier) {
  TextBlock bold = Plain("+$120", 40);
  bold.bold = true;
  const auto heavy = renderer.Render(bold);
  const auto regular = renderer.Render(Plain("+$120", 40));
  // Counts pixels more than half opaque; bold needs over a tenth more of them, so a tiny rounding
  // difference does not pass.
  auto ink = [](const platform::sdl::Image& image) {
    int n = 0;
    for (std::size_t i = 3; i < image.pixels.size(); i += 4) n += image.pixels[i] > 128;
    return n;
  };
  EXPECT_GT(ink(heavy->image), ink(regular->image) * 11 / 10);
}

TEST_F(TextRendering, AnOutlineRimsEveryGlyphInItsColourAndWidensThePicture) {
  TextBlock outlined = Plain("+$8", 40);
  outlined.outline = 4;
  outlined.outlineColor = {0.1f, 0.2f, 0.1f, 1.f};
  const auto rimmed = renderer.Render(outlined);
  const auto plain = renderer.Render(Plain("+$8", 40));
  // The rim adds 4 pixels on each side, 4 + 4 = 8 in both directions.
  EXPECT_EQ(rimmed->image.width, plain->image.width + 8);
  EXPECT_EQ(rimmed->image.height, plain->image.height + 8);
  // Along the middle row: glyph ink stays white, and every run of it is entered through the dark rim.
  const auto& image = rimmed->image;
  const int y = image.height / 2;
  int entries = 0, rimmedEntries = 0;
  bool inGlyph = false;
  // Starts at 3 because the rim is looked up three pixels to the left; with a rim of 4 that pixel
  // is still inside it.
  for (int x = 3; x < image.width; ++x) {
    const std::uint8_t* p = image.At(x, y);
    const bool white = p[3] > 200 && p[0] > 200;
    if (white && !inGlyph) {
      ++entries;
      const std::uint8_t* before = image.At(x - 3, y);
      // The outline's red is 0.1, about 26 of 255, so a value below 60 tells it from white ink.
      rimmedEntries += before[3] > 200 && before[0] < 60;
    }
    inGlyph = white;
  }
  // Without a single entry the next check would pass as 0 = 0.
  EXPECT_GT(entries, 0);
  EXPECT_EQ(rimmedEntries, entries) << "a dark rim before every stroke of white";
}

}  // namespace
