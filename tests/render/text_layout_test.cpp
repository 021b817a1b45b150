#include "frontend/gl/text_layout.h"

#include <gtest/gtest.h>

namespace {

using namespace cp;
using namespace cp::text;

TEST(Utf8, DecodesTurkishLetters) {
  std::u32string got = DecodeUtf8("çğıİöşüÇĞÖŞÜ a");
  std::u32string want = {0xE7, 0x11F, 0x131, 0x130, 0xF6, 0x15F, 0xFC, 0xC7, 0x11E, 0xD6, 0x15E, 0xDC, U' ', U'a'};
  EXPECT_EQ(got, want);
  EXPECT_EQ(EncodeUtf8(got), "çğıİöşüÇĞÖŞÜ a");
  EXPECT_EQ(DecodeUtf8("€𝄞"), (std::u32string{0x20AC, 0x1D11E}));
}

TEST(Utf8, MalformedBytesBecomeReplacementAndDecodingGoesOn) {
  struct Case {
    std::string in;
    std::u32string want;
  } cases[] = {
      {"a\x80z", {U'a', kReplacement, U'z'}},               // stray continuation byte
      {"\xC3", {kReplacement}},                             // truncated at the end
      {"\xC3(", {kReplacement, U'('}},                      // continuation missing
      {"\xC0\xAF", {kReplacement, kReplacement}},           // overlong '/'
      {"\xED\xA0\x80!", {kReplacement, kReplacement, kReplacement, U'!'}},  // surrogate
      {"\xF4\x90\x80\x80", {kReplacement, kReplacement, kReplacement, kReplacement}},  // past U+10FFFF
      {"\xFF", {kReplacement}},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeUtf8(c.in), c.want) << c.in.size();
}

TEST(RichText, TagsNestAndRestore) {
  Style base{false, Color32{255, 255, 255, 255}, 40.f};
  auto runs = ParseRichText("a<b>b<color=#ff0000>c<size=20>d</size></color></b>e", base);
  ASSERT_EQ(runs.size(), 5u);
  EXPECT_EQ(runs[0].text, U"a");
  EXPECT_EQ(runs[0].style, base);
  EXPECT_EQ(runs[1].text, U"b");
  EXPECT_TRUE(runs[1].style.bold);
  EXPECT_EQ(runs[2].text, U"c");
  EXPECT_EQ(runs[2].style.color, (Color32{255, 0, 0, 255}));
  EXPECT_TRUE(runs[2].style.bold);
  EXPECT_EQ(runs[3].text, U"d");
  EXPECT_FLOAT_EQ(runs[3].style.size, 20.f);
  EXPECT_EQ(runs[3].style.color, (Color32{255, 0, 0, 255}));
  EXPECT_EQ(runs[4].text, U"e");
  EXPECT_EQ(runs[4].style, base);
}

TEST(RichText, UnknownTagsAreDroppedAndStrayBracketsKept) {
  Style base;
  struct Case {
    const char* in;
    std::u32string shown;
  } cases[] = {
      {"<i>eğik</i> <u>x</u>", U"eğik x"},
      {"3 < 4 ve 5 > 2", U"3 < 4 ve 5 > 2"},
      {"a <", U"a <"},
      {"<color=#12345>bozuk</color>", U"bozuk"},   // bad colour: tag gone, colour kept
      {"<size=abc>x</size>", U"x"},
      {"</b>fazla kapanış", U"fazla kapanış"},
      {"<COLOR=#00FF00AA>ş</COLOR>", U"ş"},
  };
  for (const auto& c : cases) {
    std::u32string shown;
    for (auto& r : ParseRichText(c.in, base)) shown += r.text;
    EXPECT_EQ(shown, c.shown) << c.in;
  }
  auto runs = ParseRichText("<color=#00FF0080>ş</color>", base);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].style.color, (Color32{0, 255, 0, 128}));
  EXPECT_EQ(ParseRichText("<color=#12345>x", base)[0].style.color, base.color);
}

// Every glyph is as wide as a tenth of its size; bold ones a little wider.
class FixedMetrics : public Metrics {
 public:
  float Advance(char32_t, bool bold, float size) const override { return size * (bold ? 0.12f : 0.1f); }
};

std::u32string LineText(const Line& l) {
  std::u32string s;
  for (auto& g : l.glyphs) s.push_back(g.code);
  return s;
}

TEST(Layout, BreaksAtNewlinesAndWrapsAtSpaces) {
  FixedMetrics m;
  Style base{false, {}, 100.f};  // 10 units a glyph
  auto lines = Layout(PlainText("bir iki\nüç dört beş", base), m, 75.f, 100.f);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(LineText(lines[0]), U"bir iki");
  EXPECT_FLOAT_EQ(lines[0].width, 70.f);
  EXPECT_EQ(LineText(lines[1]), U"üç dört");
  EXPECT_EQ(LineText(lines[2]), U"beş");
  EXPECT_FLOAT_EQ(lines[2].glyphs[0].x, 0.f);
  EXPECT_FLOAT_EQ(lines[2].width, 30.f);
  // An empty trailing line keeps the base size so the block height is right.
  lines = Layout(PlainText("a\n", base), m, 0.f, 100.f);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_FLOAT_EQ(lines[1].size, 100.f);
}

TEST(Layout, LongWordWithoutSpaceStaysWhole) {
  FixedMetrics m;
  Style base{false, {}, 100.f};
  auto lines = Layout(PlainText("uzunkelime", base), m, 30.f, 100.f);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_FLOAT_EQ(lines[0].width, 100.f);
}

TEST(Layout, MixedSizesAndBoldAdvance) {
  FixedMetrics m;
  Style base{false, {}, 100.f};
  auto lines = Layout(ParseRichText("a<b>b</b><size=200>c</size>", base), m, 0.f, 100.f);
  ASSERT_EQ(lines.size(), 1u);
  ASSERT_EQ(lines[0].glyphs.size(), 3u);
  EXPECT_FLOAT_EQ(lines[0].glyphs[1].x, 10.f);
  EXPECT_FLOAT_EQ(lines[0].glyphs[2].x, 22.f);
  EXPECT_FLOAT_EQ(lines[0].width, 42.f);
  EXPECT_FLOAT_EQ(lines[0].size, 200.f);
}

// Tracking spaces the letters apart: every gap grows, the line's end does not, and a
// wrap counts it.
TEST(Layout, TrackingWidensTheGapsBetweenLetters) {
  FixedMetrics m;
  Style spaced{false, {}, 100.f, 0.05f};  // 10 units a glyph, 5 more after each
  auto lines = Layout(PlainText("abc", spaced), m, 0.f, 100.f);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_FLOAT_EQ(lines[0].glyphs[1].x, 15.f);
  EXPECT_FLOAT_EQ(lines[0].glyphs[2].x, 30.f);
  EXPECT_FLOAT_EQ(lines[0].width, 40.f);
  lines = Layout(PlainText("ab cd", spaced), m, 50.f, 100.f);  // 70 wide on one line
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(LineText(lines[1]), U"cd");
}

// A word longer than the line breaks where the line is full when breaking words is on,
// and stays whole (running over) when it is off; spaces are still the first choice.
TEST(Layout, LongWordsBreakAnywhereOnlyWhenAllowed) {
  FixedMetrics m;
  Style base{false, {}, 100.f};  // 10 units a glyph
  Style kirilir = base;
  kirilir.breakWords = true;
  auto lines = Layout(PlainText("abcdefgh", kirilir), m, 30.f, 100.f);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(LineText(lines[0]), U"abc");
  EXPECT_EQ(LineText(lines[2]), U"gh");
  EXPECT_FLOAT_EQ(lines[2].glyphs[0].x, 0.f);
  EXPECT_EQ(Layout(PlainText("abcdefgh", base), m, 30.f, 100.f).size(), 1u);
  lines = Layout(PlainText("ab cd", kirilir), m, 40.f, 100.f);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(LineText(lines[1]), U"cd");
}

// Labels that must stay in their rect: FixedMetrics gives 10 units a glyph at size 100,
// and a line of size 100 is 117 high.
TEST(LayoutToFit, ShrinksJustEnoughThenCutsWithAnEllipsis) {
  FixedMetrics m;
  Style base{false, {}, 100.f};
  const auto runs = PlainText("2147483647", base);  // 100 wide at full size
  struct Case {
    const char* what;
    Vec2 box;
    float scaleAbout;  // < 0: cut
    std::u32string text;
  } cases[] = {
      {"fits as it is", Vec2(120.f, 120.f), 1.f, U"2147483647"},
      {"half the width", Vec2(50.f, 120.f), 0.5f, U"2147483647"},
      {"too low for the full size", Vec2(200.f, 58.5f), 0.5f, U"2147483647"},
      {"narrower than the smallest size", Vec2(20.f, 120.f), -1.f, U"2147483\u2026"},  // 2.5 a glyph
  };
  for (const Case& c : cases) {
    Fitted f = LayoutToFit(runs, m, c.box, 100.f, 0.25f);
    ASSERT_EQ(f.lines.size(), 1u) << c.what;
    EXPECT_EQ(LineText(f.lines[0]), c.text) << c.what;
    EXPECT_LE(f.lines[0].width, c.box.x + 1e-3f) << c.what;
    if (c.scaleAbout > 0) EXPECT_NEAR(f.scale, c.scaleAbout, 0.006f) << c.what;
    else EXPECT_FLOAT_EQ(f.scale, 0.25f) << c.what;
  }
}

TEST(LayoutToFit, LinesBelowTheBoxAreLeftOutAndTheLastShownEndsInAnEllipsis) {
  FixedMetrics m;
  Style base{false, {}, 100.f};
  // Wrapped to 30 units at a tenth of the size: one word a line, each 11.7 high.
  Fitted f = LayoutToFit(PlainText("aaa bbb ccc ddd", base), m, Vec2(3.f, 25.f), 100.f, 0.1f);
  ASSERT_EQ(f.lines.size(), 2u);
  EXPECT_EQ(LineText(f.lines[0]), U"aaa");
  EXPECT_EQ(LineText(f.lines[1]), U"bb\u2026");
  for (const Line& l : f.lines) EXPECT_LE(l.width, 3.f + 1e-3f);
  // Rich text shrinks every run alike.
  f = LayoutToFit(ParseRichText("a<size=200>b</size>", base), m, Vec2(15.f, 1000.f), 100.f, 0.25f);
  ASSERT_EQ(f.lines.size(), 1u);
  EXPECT_NEAR(f.scale, 0.5f, 0.006f);
  EXPECT_NEAR(f.lines[0].glyphs[1].style.size, 100.f, 1.5f);
}

}  // namespace
