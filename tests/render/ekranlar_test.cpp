// Every screen of the gallery, in both languages, on a phone (2340 x 1080), a 16:9
// (1920 x 1080) and a 4:3 tablet (2048 x 1536) window, checked on the UI's own state:
// - nothing visible is cut by the window's edge (a rect is wholly on screen or wholly off);
// - every text fits its rect, with the game's own font metrics;
// - no two texts and no two controls overlap;
// - every word on screen is a word of the current language's file.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/galeri.h"
#include "frontend/gl/font_atlas.h"
#include "frontend/gl/gl_renderer.h"
#include "platform/files.h"
#include "support/test_engine.h"
#include "frontend/gl/text_layout.h"
#include "platform/files.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "support/test_engine.h"

namespace {

using cp::Rect2;
using cp::Vec2;

const Vec2 kEkranlar[] = {{2340.f, 1080.f}, {1920.f, 1080.f}, {2048.f, 1536.f}};

cp::gl::FontAtlas& Yazitipi() {
  static cp::gl::FontAtlas atlas;
  static bool acik = [] {
    std::string hata;
    cp::gl::GlRenderer::Options o;
    return atlas.Open(cp::Files(cptest::AssetDir()), o.fontRegular, o.fontBold, hata);
  }();
  EXPECT_TRUE(acik);
  return atlas;
}

// Runs of letters (any byte of a multi-byte UTF-8 letter counts) in a text.
std::vector<std::string> Kelimeler(const std::string& s) {
  std::vector<std::string> out;
  std::string k;
  for (unsigned char c : s) {
    if (std::isalpha(c) || c >= 0x80) {
      k += static_cast<char>(c);
    } else if (!k.empty()) {
      out.push_back(k);
      k.clear();
    }
  }
  if (!k.empty()) out.push_back(k);
  return out;
}

std::set<std::string> DilKelimeleri(const std::string& dil) {
  pugi::xml_document doc;
  std::string metin = cp::Files::ReadText(cptest::AssetDir() + "/Dil_" + dil + ".xml").text;
  EXPECT_TRUE(doc.load_string(metin.c_str())) << dil;
  std::set<std::string> out;
  for (pugi::xpath_node n : doc.select_nodes("//*")) {
    std::string t = n.node().child_value();
    for (std::size_t p; (p = t.find("\\n")) != std::string::npos;) t.replace(p, 2, "\n");
    for (auto& w : Kelimeler(t)) out.insert(w);
  }
  return out;
}

// Names of labels whose words are the player's data, not the game's: leaderboard names,
// the backup's text, the game's own name, the painted P of a bay; and language names,
// which read the same in both languages.
bool SerbestMetin(const cp::SceneObject& o) {
  static const std::set<std::string> adlar = {"T_okunan", "T_oyunadi", "ipucu_park_harfi", "geri_isareti"};
  if (adlar.count(o.name()) > 0 || o.name().rfind("T_ad_", 0) == 0) return true;
  // The names of keys and pad buttons on the controls panel ("← / A", "LB") are the same
  // in every language; its wait for a key is worded.
  const cp::SceneObject* p = o.parent();
  const bool tus = p && (p->name().rfind("B_tus_", 0) == 0 || p->name().rfind("B_pad_", 0) == 0);
  const auto* l = o.GetComponent<cp::LabelBase>();
  return tus && l && l->text.find("…") == std::string::npos;
}
const std::set<std::string> kHerDilde = {"Türkçe", "English"};

struct Cizim {
  const cp::SceneObject* o;
  Rect2 r;      // on the canvas, after the objects' scales
  Rect2 yerel;  // before them: what the object's own content is laid out in
};

Rect2 Olcekli(const cp::SceneObject& o) {
  auto* ui = o.GetComponent<cp::UIRect>();
  Rect2 r = ui->CanvasRect();
  // Scales of the object and its parents about their pivots, as the painter applies them.
  for (const cp::SceneObject* p = &o; p; p = p->parent()) {
    auto* pr = p->GetComponent<cp::UIRect>();
    if (!pr) continue;
    cp::Vec3 s = p->transform().localScale();
    if (s.x == 1.f && s.y == 1.f) continue;
    Rect2 pc = pr->CanvasRect();
    Vec2 piv = pc.min + pc.size() * pr->pivot;
    r.min = piv + (r.min - piv) * Vec2(s.x, s.y);
    r.max = piv + (r.max - piv) * Vec2(s.x, s.y);
  }
  return r;
}

bool Gorunur(const cp::SceneObject& o) {
  if (auto* img = o.GetComponent<cp::Image>(); img && img->enabled() && img->color.a > 8) return true;
  if (auto* l = o.GetComponent<cp::LabelBase>(); l && l->enabled() && !l->text.empty() && l->color.a > 8) return true;
  for (auto* s : o.GetComponents<cp::Selectable>())
    if (s->enabled() && dynamic_cast<cp::Button*>(s) == nullptr && typeid(*s) != typeid(cp::Selectable)) return true;
  return false;
}

void Topla(const cp::SceneObject& o, std::vector<Cizim>& out) {
  if (!o.activeSelf() || o.destroyed()) return;
  if (auto* ui = o.GetComponent<cp::UIRect>(); ui && Gorunur(o)) {
    Rect2 r = Olcekli(o);
    if (r.size().x >= 1.f && r.size().y >= 1.f) out.push_back({&o, r, ui->CanvasRect()});  // scaled to nothing: unseen
  }
  for (const cp::SceneObject* c : o.children()) Topla(*c, out);
}

bool Kesisir(const Rect2& a, const Rect2& b, float pay = 0.5f) {
  return a.min.x < b.max.x - pay && b.min.x < a.max.x - pay && a.min.y < b.max.y - pay && b.min.y < a.max.y - pay;
}

// A label that shrinks to fit may not have to shrink below this to fit (smaller it is
// hard to read, and on the way to being cut).
constexpr float kEnKucukOlcek = 0.6f;

// The box the text of a label covers, laid out as the painter lays it out.
Rect2 YaziKutusu(const cp::LabelBase& l, const Rect2& r, float& enGenis, float& yukseklik, float* olcek = nullptr) {
  cp::text::Style st{l.bold, l.color, l.fontSize, l.letterSpacing, l.breakWords};
  bool zengin = dynamic_cast<const cp::RichText*>(&l) != nullptr;
  auto runs = zengin ? cp::text::ParseRichText(l.text, st) : cp::text::PlainText(l.text, st);
  std::vector<cp::text::Line> satirlar;
  if (l.fitToRect) {
    auto sigan = cp::text::LayoutToFit(runs, Yazitipi(), r.size(), l.fontSize, 1.f / 3);
    satirlar = std::move(sigan.lines);
    if (olcek) *olcek = sigan.scale;
  } else {
    satirlar = cp::text::Layout(runs, Yazitipi(), r.size().x, l.fontSize);
    if (olcek) *olcek = 1.f;
  }
  enGenis = 0.f;
  yukseklik = 0.f;
  for (auto& s : satirlar) {
    enGenis = std::max(enGenis, s.width);
    yukseklik += cp::text::LineHeight(s.size);
  }
  float x0 = l.align == cp::TextAlign::Left ? r.min.x
             : l.align == cp::TextAlign::Right ? r.max.x - enGenis
                                                : r.center().x - enGenis * 0.5f;
  // The ink: from the first line's accents to the last line's descenders, not the
  // lines' full leading.
  float ust = r.center().y + yukseklik * 0.5f, alt = ust;
  for (std::size_t i = 0; i < satirlar.size(); ++i) {
    float taban = alt - cp::text::Ascent(satirlar[i].size);
    if (i == 0) ust = taban + satirlar[i].size * 0.92f;
    alt -= cp::text::LineHeight(satirlar[i].size);
    if (i + 1 == satirlar.size()) alt = taban - satirlar[i].size * 0.24f;
  }
  return {Vec2(x0, alt), Vec2(x0 + enGenis, ust)};
}

bool Soyundan(const cp::SceneObject& o, const cp::SceneObject& ata) {
  for (const cp::SceneObject* p = o.parent(); p; p = p->parent())
    if (p == &ata) return true;
  return false;
}

std::string Ad(const cp::SceneObject& o) {
  std::string s = o.name();
  for (const cp::SceneObject* p = o.parent(); p; p = p->parent()) s = p->name() + "/" + s;
  return s;
}

void EkraniDenetle(cp::Engine& e, const std::set<std::string>& kelimeler) {
  for (Vec2 ekran : kEkranlar) {
    SCOPED_TRACE(std::to_string(int(ekran.x)) + "x" + std::to_string(int(ekran.y)));
    e.ui().SetScreenSize(ekran);
    const Vec2 tuval = e.ui().CanvasSize(Vec2(1920.f, 1080.f));
    const Rect2 tum{Vec2(0.f), tuval};
    std::vector<cp::Canvas*> tuvaller = e.FindComponents<cp::Canvas>();
    for (cp::Canvas* c : tuvaller) {
      if (!c->enabled()) continue;
      std::vector<Cizim> hepsi;
      Topla(c->sceneObject(), hepsi);
      std::vector<std::pair<const Cizim*, Rect2>> yazilar;
      std::vector<const Cizim*> kontroller;
      for (const Cizim& z : hepsi) {
        const Rect2& r = z.r;
        bool ortuyor = r.min.x <= 0.5f && r.min.y <= 0.5f && r.max.x >= tuval.x - 0.5f && r.max.y >= tuval.y - 0.5f;
        bool disarida = !Kesisir(r, tum, 0.f);
        bool icerde = r.min.x >= -0.5f && r.min.y >= -0.5f && r.max.x <= tuval.x + 0.5f && r.max.y <= tuval.y + 0.5f;
        EXPECT_TRUE(ortuyor || disarida || icerde)
            << Ad(*z.o) << " is cut by the window's edge: " << r.min.x << "," << r.min.y << " .. " << r.max.x << ","
            << r.max.y << " on a canvas of " << tuval.x << "x" << tuval.y;
        if (disarida) continue;
        // A cover that takes the taps hides what was drawn before it: texts and controls
        // beneath it may lie under what is drawn on it.
        if (ortuyor && z.o->GetComponent<cp::Selectable>()) {
          yazilar.clear();
          kontroller.clear();
        }
        if (auto* l = z.o->GetComponent<cp::LabelBase>(); l && l->enabled() && !l->text.empty()) {
          float w = 0, h = 0, olcek = 1.f;
          YaziKutusu(*l, z.yerel, w, h, &olcek);
          EXPECT_GE(olcek, kEnKucukOlcek) << Ad(*z.o) << " \"" << l->text << "\" has to shrink to " << olcek;
          EXPECT_LE(w, z.yerel.size().x + 1.f) << Ad(*z.o) << " \"" << l->text << "\" is wider than its rect";
          EXPECT_LE(h, z.yerel.size().y * 1.08f + 1.f) << Ad(*z.o) << " \"" << l->text << "\" is taller than its rect";
          yazilar.push_back({&z, YaziKutusu(*l, r, w, h)});
          if (!SerbestMetin(*z.o)) {
            for (auto& k : Kelimeler(l->text))
              EXPECT_TRUE(kelimeler.count(k) || kHerDilde.count(k))
                  << Ad(*z.o) << " shows \"" << l->text << "\": \"" << k << "\" is not a word of this language";
          }
        }
        bool kontrol = false;
        for (auto* s : z.o->GetComponents<cp::Selectable>()) {
          auto* sl = dynamic_cast<cp::Slider*>(s);
          bool durumCubugu = sl && !sl->showHandle && !sl->interactable;
          kontrol = kontrol || (s->enabled() && typeid(*s) != typeid(cp::Selectable) && !durumCubugu);
        }
        if (kontrol && !ortuyor) kontroller.push_back(&z);
      }
      for (std::size_t i = 0; i < yazilar.size(); ++i)
        for (std::size_t j = i + 1; j < yazilar.size(); ++j)
          EXPECT_FALSE(Kesisir(yazilar[i].second, yazilar[j].second, 1.f))
              << "texts overlap: " << Ad(*yazilar[i].first->o) << " \""
              << yazilar[i].first->o->GetComponent<cp::LabelBase>()->text << "\" and " << Ad(*yazilar[j].first->o)
              << " \"" << yazilar[j].first->o->GetComponent<cp::LabelBase>()->text << "\"";
      for (std::size_t i = 0; i < kontroller.size(); ++i)
        for (std::size_t j = i + 1; j < kontroller.size(); ++j)
          EXPECT_FALSE(Kesisir(kontroller[i]->r, kontroller[j]->r, 1.f) && !Soyundan(*kontroller[j]->o, *kontroller[i]->o))
              << "controls overlap: " << Ad(*kontroller[i]->o) << " and " << Ad(*kontroller[j]->o);
    }
  }
}

// Labels laid in the world (the road signs' names and distances): every one keeps to
// one line within its width, and two on the same row of the same object never meet.
void DunyaYazilariniDenetle(cp::Engine& e) {
  struct Satir {
    const cp::WorldText* t;
    float sol, sag;  // the ink's extent along the label's X, in the parent's metres
  };
  std::vector<Satir> satirlar;
  for (const cp::WorldText* t : e.FindComponents<cp::WorldText>()) {
    if (!t->enabled() || !t->sceneObject().activeInHierarchy() || t->text.empty() || t->width <= 0.f) continue;
    cp::text::Style st{t->bold, t->color, t->fontSize, t->letterSpacing, t->breakWords};
    // Measured as the renderer draws it: a line of 64 pixels, whatever its metres.
    Yazitipi().SetPixelScale(64.f / t->fontSize);
    auto satir = cp::text::Layout(cp::text::PlainText(t->text, st), Yazitipi(), t->width, t->fontSize);
    Yazitipi().SetPixelScale(1.f);
    EXPECT_EQ(satir.size(), 1u) << "\"" << t->text << "\" does not keep to one line of " << t->width << " m";
    float w = 0.f;
    for (auto& l : satir) w = std::max(w, l.width);
    EXPECT_LE(w, t->width + 1e-3f) << "\"" << t->text << "\" is wider than its " << t->width << " m";
    const float x = t->transform().localPosition().x, yarim = t->width / 2;
    const float sol = t->align == cp::TextAlign::Left ? x - yarim : t->align == cp::TextAlign::Right ? x + yarim - w : x - w / 2;
    satirlar.push_back({t, sol, sol + w});
  }
  for (std::size_t i = 0; i < satirlar.size(); ++i)
    for (std::size_t j = i + 1; j < satirlar.size(); ++j) {
      const Satir &a = satirlar[i], &b = satirlar[j];
      if (a.t->sceneObject().parent() != b.t->sceneObject().parent()) continue;
      const cp::Vec3 pa = a.t->transform().localPosition(), pb = b.t->transform().localPosition();
      if (std::fabs(pa.y - pb.y) >= std::max(a.t->fontSize, b.t->fontSize) || std::fabs(pa.z - pb.z) > 0.5f) continue;
      EXPECT_TRUE(a.sag + 0.1f <= b.sol || b.sag + 0.1f <= a.sol)
          << "\"" << a.t->text << "\" and \"" << b.t->text << "\" meet on their sign";
    }
}

class Ekranlar : public ::testing::TestWithParam<std::string> {};

TEST_P(Ekranlar, EveryScreenFitsEveryWindowAndSpeaksOneLanguage) {
  const std::string dil = GetParam();
  const std::set<std::string> kelimeler = DilKelimeleri(dil);
  for (const galeri::Ekran& ekran : galeri::Ekranlar(cptest::AssetDir())) {
    SCOPED_TRACE(ekran.ad + " (" + dil + ")");
    galeri::Oyun::Secenekler s;
    s.assetDir = cptest::AssetDir();
    s.surusKlasoru = std::string(CP_TEST_FIXTURES) + "/surus";
    s.ayarlar = cp::RunSettings::Load(cptest::AssetDir() + "/settings.json");
    s.dil = dil;
    galeri::Oyun oyun(s);
    try {
      ekran.kur(oyun);
    } catch (const galeri::GaleriHatasi& h) {
      ADD_FAILURE() << "the screen could not be reached: " << h.what();
      continue;
    }
    EkraniDenetle(oyun.engine(), kelimeler);
    DunyaYazilariniDenetle(oyun.engine());
  }
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, Ekranlar, ::testing::Values("turkce", "english"));

}  // namespace
