// galeri: photographs every screen and state of the game at several window sizes in both
// languages into one folder, with an index.html that shows them side by side.
//
//   galeri OUTDIR [--only NAME,NAME,...] [--sizes WxH,WxH,...] [--lang turkce,english] [--list]
//
// Beside the pictures, sheet_<screen>.png puts every language and size of one screen on
// one page (a row per language, scaled to 540 pixels high), for a look at the whole game
// in a minute.
//
// Each picture is a fresh game played into its state on the simulated clock (see
// app/galeri.h), so the same command gives the same pictures. Names: <screen>_<lang>_<WxH>.png.
// Exit status: 0 when every picture was written, 1 when a screen could not be reached or
// written (each failure is printed), 2 for a bad command line, 5 with no GL context.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/galeri.h"
#include "frontend/gl/png_writer.h"
#include "frontend/sdl/sdl_frontend.h"
#include "sim/run_settings.h"
#include "platform/ui.h"

namespace {

struct Boyut {
  int w, h;
  std::string Ad() const { return std::to_string(w) + "x" + std::to_string(h); }
};

std::vector<std::string> Bol(const std::string& s) {
  std::vector<std::string> out;
  std::stringstream ss(s);
  for (std::string p; std::getline(ss, p, ',');)
    if (!p.empty()) out.push_back(p);
  return out;
}

int Kullanim() {
  std::fprintf(stderr,
               "usage: galeri OUTDIR [--only NAME,...] [--sizes WxH,...] [--lang turkce,english] [--list]\n");
  return 2;
}

// An RGBA picture scaled down by box filtering to `yukseklik` rows.
struct Resim {
  int w = 0, h = 0;
  std::vector<unsigned char> px;
};
Resim Kucult(const std::vector<unsigned char>& rgba, int w, int h, int yukseklik) {
  Resim r;
  r.h = yukseklik;
  r.w = std::max(1, w * yukseklik / h);
  r.px.assign(std::size_t(r.w) * r.h * 4, 0);
  for (int y = 0; y < r.h; ++y)
    for (int x = 0; x < r.w; ++x) {
      int x0 = x * w / r.w, x1 = std::max(x0 + 1, (x + 1) * w / r.w);
      int y0 = y * h / r.h, y1 = std::max(y0 + 1, (y + 1) * h / r.h);
      unsigned toplam[4] = {0, 0, 0, 0}, n = 0;
      for (int yy = y0; yy < y1; ++yy)
        for (int xx = x0; xx < x1; ++xx, ++n)
          for (int c = 0; c < 4; ++c) toplam[c] += rgba[(std::size_t(yy) * w + xx) * 4 + c];
      for (int c = 0; c < 4; ++c) r.px[(std::size_t(y) * r.w + x) * 4 + c] = static_cast<unsigned char>(toplam[c] / n);
    }
  return r;
}

// Rows of pictures side by side on a dark page, 8 pixels apart.
bool SayfaYaz(const std::string& yol, const std::vector<std::vector<Resim>>& satirlar, std::string& neden) {
  const int ara = 8;
  int W = ara, H = ara;
  for (auto& satir : satirlar) {
    int w = ara, h = 0;
    for (auto& r : satir) w += r.w + ara, h = std::max(h, r.h);
    W = std::max(W, w);
    H += h + ara;
  }
  std::vector<unsigned char> px(std::size_t(W) * H * 4, 24);
  int y0 = ara;
  for (auto& satir : satirlar) {
    int x0 = ara, h = 0;
    for (auto& r : satir) {
      for (int y = 0; y < r.h; ++y)
        std::copy_n(&r.px[std::size_t(y) * r.w * 4], r.w * 4, &px[(std::size_t(y0 + y) * W + x0) * 4]);
      x0 += r.w + ara;
      h = std::max(h, r.h);
    }
    y0 += h + ara;
  }
  return cp::gl::WritePng(yol, px, W, H, neden);
}

std::string DilKisa(const std::string& dil) { return dil == "turkce" ? "tr" : dil == "english" ? "en" : dil; }

}  // namespace

int main(int argc, char** argv) {
  std::string klasor;
  std::set<std::string> sadece;
  std::vector<Boyut> boyutlar = {{2340, 1080}, {1920, 1080}, {2048, 1536}};
  std::vector<std::string> diller = {"turkce", "english"};
  bool liste = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto deger = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
    if (a == "--only") {
      for (auto& n : Bol(deger())) sadece.insert(n);
    } else if (a == "--sizes") {
      boyutlar.clear();
      for (auto& b : Bol(deger())) {
        Boyut k{};
        if (std::sscanf(b.c_str(), "%dx%d", &k.w, &k.h) != 2 || k.w < 16 || k.h < 16) return Kullanim();
        boyutlar.push_back(k);
      }
    } else if (a == "--lang") {
      diller = Bol(deger());
      for (auto& d : diller)
        if (d != "turkce" && d != "english") return Kullanim();
    } else if (a == "--list") {
      liste = true;
    } else if (!a.empty() && a[0] != '-' && klasor.empty()) {
      klasor = a;
    } else {
      return Kullanim();
    }
  }
  const std::string assets = CP_SOURCE_ASSETS;
  std::vector<galeri::Ekran> ekranlar = galeri::Ekranlar(assets);
  if (liste) {
    for (auto& e : ekranlar) std::printf("%-16s %s\n", e.ad.c_str(), e.aciklama.c_str());
    return 0;
  }
  if (klasor.empty() || boyutlar.empty() || diller.empty()) return Kullanim();
  for (auto& n : sadece) {
    bool var = false;
    for (auto& e : ekranlar) var = var || e.ad == n;
    if (!var) {
      std::fprintf(stderr, "galeri: there is no screen named \"%s\" (see --list)\n", n.c_str());
      return 2;
    }
  }

  cp::RunSettings ayarlar;
  try {
    ayarlar = cp::RunSettings::Load(assets + "/settings.json");
  } catch (const cp::SettingsError& h) {
    std::fprintf(stderr, "galeri: %s\n", h.what());
    return 3;
  }
  std::error_code ec;
  std::filesystem::create_directories(klasor, ec);
  if (ec) {
    std::fprintf(stderr, "galeri: %s: %s\n", klasor.c_str(), ec.message().c_str());
    return 1;
  }
  cp::FrontEndOptions fo;
  fo.offscreen = true;
  fo.audio = false;
  fo.width = boyutlar.front().w;
  fo.height = boyutlar.front().h;
  std::string neden;
  auto on = cp::SdlFrontEnd::Create(fo, neden);
  if (!on) {
    std::fprintf(stderr, "galeri: no off-screen GL context: %s\n", neden.c_str());
    return 5;
  }

  int hatalar = 0, resimler = 0;
  std::ofstream dizin(klasor + "/index.html");
  dizin << "<!doctype html><meta charset=\"utf-8\"><title>Çakar Park</title>\n"
           "<style>body{background:#111;color:#ddd;font:14px sans-serif}img{height:220px;margin:2px}"
           "h2{margin:18px 0 4px}</style>\n";
  for (const galeri::Ekran& ekran : ekranlar) {
    if (!sadece.empty() && !sadece.count(ekran.ad)) continue;
    dizin << "<h2>" << ekran.ad << "</h2><p>" << ekran.aciklama << "</p>\n";
    std::vector<std::vector<Resim>> sayfa;
    for (const std::string& dil : diller) {
      sayfa.emplace_back();
      for (const Boyut& b : boyutlar) {
        const std::string dosya = ekran.ad + "_" + DilKisa(dil) + "_" + b.Ad() + ".png";
        try {
          galeri::Oyun::Secenekler s;
          s.assetDir = assets;
          s.surusKlasoru = CP_DRIVES;
          s.ayarlar = ayarlar;
          s.dil = dil;
          galeri::Oyun oyun(s);
          // The game sees the window's shape from the start, as it would on the device.
          on->renderer().SetTargetSize(b.w, b.h);
          oyun.engine().ui().SetScreenSize(cp::Vec2(float(b.w), float(b.h)));
          ekran.kur(oyun);
          std::vector<unsigned char> rgba;
          int w = 0, h = 0;
          if (!on->RenderFrame(oyun.engine(), rgba, w, h)) throw galeri::GaleriHatasi("the frame could not be read back");
          std::string why;
          if (!cp::gl::WritePng(klasor + "/" + dosya, rgba, w, h, why)) throw galeri::GaleriHatasi(why);
          sayfa.back().push_back(Kucult(rgba, w, h, 540));
          ++resimler;
          dizin << "<a href=\"" << dosya << "\"><img src=\"" << dosya << "\" title=\"" << dosya << "\"></a>\n";
        } catch (const std::exception& h) {
          ++hatalar;
          std::fprintf(stderr, "galeri: %s: %s\n", dosya.c_str(), h.what());
        }
      }
    }
    std::string why;
    if (!SayfaYaz(klasor + "/sheet_" + ekran.ad + ".png", sayfa, why)) {
      ++hatalar;
      std::fprintf(stderr, "galeri: sheet_%s.png: %s\n", ekran.ad.c_str(), why.c_str());
    }
  }
  std::printf("galeri: %d pictures in %s%s\n", resimler, klasor.c_str(),
              hatalar ? (", " + std::to_string(hatalar) + " failed").c_str() : "");
  return hatalar ? 1 : 0;
}
