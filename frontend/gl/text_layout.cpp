/*
 * Turns UTF-8 text into lines of positioned glyphs. Text first becomes runs of code points that
 * share a style, either one run or several cut at tags; layout then walks the runs with a pen,
 * measuring through the caller's metrics and wrapping as it goes. Fitting to a box repeats that
 * layout at smaller sizes, since a new size also moves the wrap points. No state survives between
 * calls, so every function can be used on its own.
 */
#include "frontend/gl/text_layout.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace cp::text {

// Reads the lead byte for the length, then gathers six bits from each following byte. A failure
// consumes one byte only, so E2 82 41 gives two replacement characters and then 'A', and no valid
// character after a broken one is swallowed.
std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  std::size_t i = 0;
  auto cont = [&](std::size_t k) { return k < s.size() && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80; };
  while (i < s.size()) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      out.push_back(b);
      ++i;
      continue;
    }
    int len = 0;
    // The smallest code point that needs this length; anything below it is an overlong form.
    char32_t cp = 0, min = 0;
    if ((b & 0xE0) == 0xC0) {
      len = 2, cp = b & 0x1F, min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
      len = 3, cp = b & 0x0F, min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
      len = 4, cp = b & 0x07, min = 0x10000;
    }
    // A stray continuation byte or an impossible lead byte leaves len at 0 and fails here.
    bool ok = len > 0;
    for (int k = 1; ok && k < len; ++k) {
      if (!cont(i + k)) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    }
    if (ok && (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
    if (!ok) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<std::size_t>(len);
  }
  return out;
}

// Takes its input as valid code points, which is what DecodeUtf8 yields. Well-formed text survives
// the round trip unchanged, while each replaced byte comes back as EF BF BD.
std::string EncodeUtf8(std::u32string_view s) {
  std::string out;
  for (char32_t c : s) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

// Even an empty text gives one run, whereas ParseRichText gives none; Layout returns one line in
// both cases.
std::vector<Run> PlainText(std::string_view utf8, const Style& base) {
  std::vector<Run> runs;
  runs.push_back({DecodeUtf8(utf8), base});
  return runs;
}

namespace {

// Accepts the value with or without double quotes and writes out only on success. "#ff8000" gives
// 255, 128, 0 and keeps the preset alpha of 255.
bool ParseHexColor(std::string_view v, Color32& out) {
  if (!v.empty() && v.front() == '"' && v.back() == '"' && v.size() >= 2) v = v.substr(1, v.size() - 2);
  if (v.empty() || v[0] != '#' || (v.size() != 7 && v.size() != 9)) return false;
  unsigned char parts[4] = {0, 0, 0, 255};
  for (std::size_t k = 0; k + 1 < v.size(); k += 2) {
    unsigned value = 0;
    auto r = std::from_chars(v.data() + 1 + k, v.data() + 3 + k, value, 16);
    // Both digits must be consumed, so a pair such as "1g" is refused.
    if (r.ec != std::errc() || r.ptr != v.data() + 3 + k) return false;
    parts[k / 2] = static_cast<unsigned char>(value);
  }
  out = {parts[0], parts[1], parts[2], parts[3]};
  return true;
}

bool ParseSize(std::string_view v, float& out) {
  if (!v.empty() && v.front() == '"' && v.back() == '"' && v.size() >= 2) v = v.substr(1, v.size() - 2);
  float f = 0;
  auto r = std::from_chars(v.data(), v.data() + v.size(), f);
  // The whole value must be a number, so "12px" fails. Writing the test as !(f > 0) also refuses
  // NaN, which a plain f <= 0 would let through.
  if (r.ec != std::errc() || r.ptr != v.data() + v.size() || !(f > 0.f) || f > 1000.f) return false;
  out = f;
  return true;
}

std::string Lower(std::string_view s) {
  std::string o(s);
  // tolower is undefined for negative values other than EOF, so bytes above 127 need the cast
  // first.
  for (char& c : o) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return o;
}

}  // namespace

std::vector<Run> ParseRichText(std::string_view s, const Style& base) {
  std::vector<Run> runs;
  // One stack per property, so wrongly nested tags still close their own kind. Each stack holds
  // the value to go back to, and a closing tag with nothing open is ignored.
  std::vector<bool> boldStack;
  std::vector<Color32> colorStack;
  std::vector<float> sizeStack;
  Style cur = base;
  std::string pending;
  auto flush = [&] {
    if (pending.empty()) return;
    std::u32string t = DecodeUtf8(pending);
    // Joins text whose style did not change, so an unknown tag leaves no split: "a<i>b</i>c" stays
    // one run.
    if (!runs.empty() && runs.back().style == cur)
      runs.back().text += t;
    else
      runs.push_back({std::move(t), cur});
    pending.clear();
  };
  std::size_t i = 0;
  while (i < s.size()) {
    if (s[i] == '<') {
      std::size_t close = s.find('>', i + 1);
      std::size_t nameStart = i + 1;
      bool closing = nameStart < s.size() && s[nameStart] == '/';
      if (closing) ++nameStart;
      // A second '<' before the '>' means the first one was plain text: in "x<y <b>z" the "<y " is
      // shown and <b> still works.
      bool isTag = close != std::string_view::npos && nameStart < close &&
                   std::isalpha(static_cast<unsigned char>(s[nameStart])) &&
                   s.substr(i + 1, close - i - 1).find('<') == std::string_view::npos;
      if (isTag) {
        std::string_view body = s.substr(nameStart, close - nameStart);
        std::size_t eq = body.find('=');
        std::string name = Lower(body.substr(0, eq));
        std::string_view value = eq == std::string_view::npos ? std::string_view{} : body.substr(eq + 1);
        // Text gathered so far belongs to the old style, so it has to be stored before cur
        // changes.
        flush();
        if (name == "b") {
          if (closing) {
            if (!boldStack.empty()) cur.bold = boldStack.back(), boldStack.pop_back();
          } else {
            boldStack.push_back(cur.bold), cur.bold = true;
          }
        } else if (name == "color") {
          Color32 c;
          if (closing) {
            if (!colorStack.empty()) cur.color = colorStack.back(), colorStack.pop_back();
          } else if (ParseHexColor(value, c)) {
            // A value that does not parse changes nothing and pushes nothing.
            colorStack.push_back(cur.color), cur.color = c;
          }
        } else if (name == "size") {
          float f = 0;
          if (closing) {
            if (!sizeStack.empty()) cur.size = sizeStack.back(), sizeStack.pop_back();
          } else if (ParseSize(value, f)) {
            sizeStack.push_back(cur.size), cur.size = f;
          }
        }
        i = close + 1;
        continue;
      }
    }
    pending.push_back(s[i]);
    ++i;
  }
  flush();
  return runs;
}

// Places glyphs one by one at pen position x, and moves the last word down when a glyph would
// cross maxWidth. The result has at least one line, and a '\n' at the very end adds an empty one.
std::vector<Line> Layout(const std::vector<Run>& runs, const Metrics& metrics, float maxWidth, float baseSize) {
  std::vector<Line> lines(1);
  lines.back().size = 0.f;
  float x = 0.f;
  // Index in the current line's glyphs of the last space (a wrap opportunity).
  int lastSpace = -1;
  auto finish = [&](Line& l) {
    if (l.size <= 0.f) l.size = baseSize;
    l.width = 0.f;
    // Measures to the end of the glyph itself, without tracking, so the extra room after the last
    // letter does not push centred or right-aligned text aside.
    for (auto& g : l.glyphs) l.width = std::max(l.width, g.x + metrics.Advance(g.code, g.style.bold, g.style.size));
  };
  for (const Run& r : runs) {
    for (char32_t c : r.text) {
      Line& line = lines.back();
      if (c == U'\n') {
        // An empty line takes the size of the run that holds its '\n', so a blank line in small
        // text stays small.
        if (line.size <= 0.f) line.size = r.style.size;
        finish(line);
        lines.emplace_back();
        x = 0.f;
        lastSpace = -1;
        continue;
      }
      if (c == U'\r') continue;
      float adv = metrics.Advance(c, r.style.bold, r.style.size) + r.style.tracking * r.style.size;
      // A space never starts a wrap; it may hang past the edge. With advances of 10 and maxWidth
      // 45, "ab cde" overflows at 'd': 'c' moves from 30 to 0, the pen goes from 40 to 10, and
      // "ab" remains.
      if (maxWidth > 0.f && c != U' ' && x + adv > maxWidth && lastSpace >= 0) {
        // Move the word after the last space onto a new line.
        Line next;
        std::vector<PlacedGlyph> moved(line.glyphs.begin() + lastSpace + 1, line.glyphs.end());
        line.glyphs.resize(static_cast<std::size_t>(lastSpace));
        while (!line.glyphs.empty() && line.glyphs.back().code == U' ') line.glyphs.pop_back();
        // If the space was the last glyph, nothing moves and the shift is the pen itself, so the
        // new glyph starts at 0.
        float shift = moved.empty() ? x : moved.front().x;
        for (auto& g : moved) {
          g.x -= shift;
          next.size = std::max(next.size, g.style.size);
        }
        x -= shift;
        next.glyphs = std::move(moved);
        // The word that left may have held the largest glyph, so the height of the remaining line
        // is worked out again.
        line.size = 0.f;
        for (auto& g : line.glyphs) line.size = std::max(line.size, g.style.size);
        finish(line);
        lines.push_back(std::move(next));
        lastSpace = -1;
      }
      // Runs after the wrap above, so a moved word that is still too long can break here as well.
      // The line must already hold a glyph; otherwise one wider than maxWidth would leave an empty
      // line before it.
      if (maxWidth > 0.f && c != U' ' && r.style.breakWords && lastSpace < 0 && !lines.back().glyphs.empty() &&
          x + adv > maxWidth) {
        // No space to wrap at: this glyph starts the next line.
        Line& full = lines.back();
        finish(full);
        lines.emplace_back();
        x = 0.f;
      }
      // Fetched again because adding a line can reallocate the vector and leave the earlier
      // reference dangling.
      Line& cur = lines.back();
      if (c == U' ') lastSpace = static_cast<int>(cur.glyphs.size());
      cur.glyphs.push_back({c, r.style, x});
      cur.size = std::max(cur.size, r.style.size);
      x += adv;
    }
  }
  finish(lines.back());
  return lines;
}

namespace {

// Tolerance for rounding in summed advances, so text that fits exactly is not shrunk or cut.
constexpr float kSlack = 1e-3f;

float Height(const std::vector<Line>& lines) {
  float h = 0.f;
  for (const Line& l : lines) h += LineHeight(l.size);
  return h;
}

bool Fits(const std::vector<Line>& lines, Vec2 box) {
  for (const Line& l : lines)
    if (l.width > box.x + kSlack) return false;
  return Height(lines) <= box.y + kSlack;
}

// Works on a copy of the runs. Tracking needs no scaling, being a fraction of the size.
std::vector<Line> LayoutScaled(const std::vector<Run>& runs, const Metrics& m, float width, float baseSize, float s) {
  std::vector<Run> scaled = runs;
  for (Run& r : scaled) r.style.size *= s;
  return Layout(scaled, m, width, baseSize * s);
}

// Cuts a line to `width`, ending it in an ellipsis in the style of its last glyph.
void Cut(Line& l, const Metrics& m, float width) {
  if (l.glyphs.empty()) return;
  // Copied, not referenced, because the loop below removes the glyph it came from.
  const Style style = l.glyphs.back().style;
  const float dots = m.Advance(kEllipsis, style.bold, style.size);
  auto end = [&](const PlacedGlyph& g) { return g.x + m.Advance(g.code, g.style.bold, g.style.size); };
  // Also drops spaces before the dots. With advances of 10 and width 50, "abcdef" keeps "abcd" and
  // the ellipsis ends at 50. If nothing fits, the ellipsis stands alone at 0.
  while (!l.glyphs.empty() && (end(l.glyphs.back()) + dots > width + kSlack || l.glyphs.back().code == U' '))
    l.glyphs.pop_back();
  const float x = l.glyphs.empty() ? 0.f : end(l.glyphs.back());
  l.glyphs.push_back({kEllipsis, style, x});
  l.width = x + dots;
}

}  // namespace

// Tries full size first, then the smallest, and searches between them only when the smallest fits.
Fitted LayoutToFit(const std::vector<Run>& runs, const Metrics& metrics, Vec2 box, float baseSize, float minScale) {
  const float width = std::max(box.x, 0.f);
  Fitted out{Layout(runs, metrics, width, baseSize), 1.f};
  if (Fits(out.lines, box)) return out;
  minScale = std::clamp(minScale, 0.01f, 1.f);
  std::vector<Line> smallest = LayoutScaled(runs, metrics, width, baseSize, minScale);
  if (!Fits(smallest, box)) {
    // Keep the lines that fit below each other (at least one), and cut what is too wide.
    std::size_t keep = 0;
    float h = 0.f;
    while (keep < smallest.size() && (keep == 0 || h + LineHeight(smallest[keep].size) <= box.y + kSlack))
      h += LineHeight(smallest[keep++].size);
    const bool dropped = keep < smallest.size();
    smallest.resize(keep);
    for (std::size_t i = 0; i < smallest.size(); ++i)
      if (smallest[i].width > width + kSlack || (dropped && i + 1 == smallest.size())) Cut(smallest[i], metrics, width);
    return {std::move(smallest), minScale};
  }
  // The largest scale that fits, to within a few hundredths of the size.
  float lo = minScale, hi = 1.f;
  out = {std::move(smallest), minScale};
  for (int i = 0; i < 12 && hi - lo > 0.005f; ++i) {
    const float mid = 0.5f * (lo + hi);
    std::vector<Line> lines = LayoutScaled(runs, metrics, width, baseSize, mid);
    if (Fits(lines, box)) {
      lo = mid;
      out = {std::move(lines), mid};
    } else {
      hi = mid;
    }
  }
  return out;
}

}  // namespace cp::text
