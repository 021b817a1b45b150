#include "boot/Dil.h"

#include <pugixml.hpp>

#include "persistence/KayitAnahtarlari.h"
#include "persistence/Myprefs.h"
#include "platform/application.h"
#include "platform/files.h"

std::string Dil::MevcutDil = "turkce";
bool Dil::Hazir = false;
std::string Dil::SonHata;
std::string Dil::filePath;
std::string Dil::icerik;

namespace {

// Full text content: every text and CDATA node inside the element, in order.
std::string TamMetin(const pugi::xml_node& n) {
  std::string out;
  for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
      out += c.value();
    else if (c.type() == pugi::node_element)
      out += TamMetin(c);
  }
  return out;
}

// The last element named `anahtar` in document order, searched depth-first.
void SonEslesen(const pugi::xml_node& n, const std::string& anahtar, pugi::xml_node& bulunan) {
  for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element) continue;
    if (anahtar == c.name()) bulunan = c;
    SonEslesen(c, anahtar, bulunan);
  }
}

std::size_t KarakterSayisi(const std::string& s) {
  std::size_t n = 0;
  for (unsigned char ch : s)
    if ((ch & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

bool Dil::DilAdiMi(const std::string& kayitli) {
  if (KarakterSayisi(kayitli) <= 2) return false;
  for (char ch : kayitli)
    if (ch < 'a' || ch > 'z') return false;
  return true;
}

std::string Dil::GecerliDil(const std::string& kayitli, bool sistemTurkce) {
  if (DilAdiMi(kayitli)) return kayitli;
  return sistemTurkce ? "turkce" : "english";
}

std::string Dil::Al(const std::string& anahtar) {
  std::string sonuc;
  if (!icerik.empty() && !anahtar.empty()) {
    pugi::xml_document doc;
    if (doc.load_buffer(icerik.data(), icerik.size(), pugi::parse_default, pugi::encoding_utf8)) {
      pugi::xml_node bulunan;
      SonEslesen(doc, anahtar, bulunan);
      if (bulunan) sonuc = TamMetin(bulunan);
    }
  }
  // A written "\n" (backslash, n) is a line break.
  for (std::size_t i = 0; (i = sonuc.find("\\n", i)) != std::string::npos;) sonuc.replace(i, 2, "\n"), ++i;
  Hazir = false;
  return sonuc;
}

std::string Dil::DosyaAdi() { return "Dil_" + MevcutDil + ".xml"; }

void Dil::DilSec(cp::Engine& engine) {
  std::string kayitli = Myprefs::GetString(kayit::kDil);
  std::string ad = GecerliDil(kayitli, engine.app().systemLanguageIsTurkish());
  if (ad != kayitli) Myprefs::SetString(kayit::kDil, ad);
  MevcutDil = ad;
  filePath = engine.files().AssetPath(DosyaAdi());
}

void Dil::OnStart() {
  DilSec(engine());
  StartRoutine(LoadDataFromResources(engine()));
}

bool Dil::HemenYukle(cp::Engine& engine) {
  DilSec(engine);
  return OkunaniAl(engine, engine.files().ReadAsset(DosyaAdi()));
}

cp::Routine Dil::LoadDataFromResources(cp::Engine& engine) {
  cp::TextRead okunan = co_await cp::Await(engine.files().ReadAssetAsync(DosyaAdi()));
  OkunaniAl(engine, std::move(okunan));
}

bool Dil::OkunaniAl(cp::Engine& engine, cp::TextRead okunan) {
  if (!okunan.error.empty()) {
    SonHata = okunan.error;
    engine.log().Error("language file could not be read: " + okunan.error);
    return false;
  }
  // A file that is not well-formed XML could never give a text: treat it as a failed read.
  pugi::xml_document doc;
  pugi::xml_parse_result r = doc.load_buffer(okunan.text.data(), okunan.text.size(), pugi::parse_default,
                                             pugi::encoding_utf8);
  if (!r) {
    SonHata = filePath + ": not well-formed XML at byte " + std::to_string(r.offset) + ": " + r.description();
    engine.log().Error("language file could not be parsed: " + SonHata);
    return false;
  }
  SonHata.clear();
  icerik = std::move(okunan.text);
  Hazir = true;
  return true;
}

void Dil::IcerikAyarla(const std::string& xml) {
  icerik = xml;
  Hazir = true;
}

void Dil::Sifirla() {
  MevcutDil = "turkce";
  Hazir = false;
  SonHata.clear();
  filePath.clear();
  icerik.clear();
}
