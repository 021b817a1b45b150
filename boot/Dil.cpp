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

// The next node after `n` in document order within `kok`'s subtree (null at its end).
// Walked by hand, not by recursion: a hostile file may nest elements a million deep.
pugi::xml_node Sonraki(pugi::xml_node n, const pugi::xml_node& kok) {
  if (pugi::xml_node c = n.first_child()) return c;
  while (n && n != kok) {
    if (pugi::xml_node k = n.next_sibling()) return k;
    n = n.parent();
  }
  return {};
}

// Full text content: every text and CDATA node inside the element, in order.
std::string TamMetin(const pugi::xml_node& e) {
  std::string out;
  for (pugi::xml_node n = Sonraki(e, e); n; n = Sonraki(n, e))
    if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) out += n.value();
  return out;
}

// The last element named `anahtar` in document order.
pugi::xml_node SonEslesen(const pugi::xml_node& kok, const std::string& anahtar) {
  pugi::xml_node bulunan;
  for (pugi::xml_node n = Sonraki(kok, kok); n; n = Sonraki(n, kok))
    if (n.type() == pugi::node_element && anahtar == n.name()) bulunan = n;
  return bulunan;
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
  std::string sonuc = Bak(anahtar);
  Hazir = false;
  return sonuc;
}

std::string Dil::Bak(const std::string& anahtar) {
  std::string sonuc;
  if (!icerik.empty() && !anahtar.empty()) {
    pugi::xml_document doc;
    if (doc.load_buffer(icerik.data(), icerik.size(), pugi::parse_default, pugi::encoding_utf8)) {
      if (pugi::xml_node bulunan = SonEslesen(doc, anahtar)) sonuc = TamMetin(bulunan);
    }
  }
  // A written "\n" (backslash, n) is a line break.
  for (std::size_t i = 0; (i = sonuc.find("\\n", i)) != std::string::npos;) sonuc.replace(i, 2, "\n"), ++i;
  return sonuc;
}

std::string Dil::DosyaAdi() { return "Dil_" + MevcutDil + ".xml"; }

void Dil::DilSec(cp::Engine& engine) {
  std::string kayitli = Myprefs::GetString(kayit::kDil);
  std::string ad = GecerliDil(kayitli, engine.app().systemLanguageIsTurkish());
  if (ad != kayitli) Myprefs::SetString(kayit::kDil, ad);
  MevcutDil = ad;
  filePath = engine.files().AssetPath(DosyaAdi());
  engine.log().Info("language: " + ad);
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
  // Every look-up parses the held text again; a language file is a few kilobytes, so a
  // much larger one is refused before it can claim memory and time at every look-up.
  if (okunan.text.size() > kEnBuyukDosya) {
    SonHata = filePath + ": larger than " + std::to_string(kEnBuyukDosya / 1024) + " KiB (" +
              std::to_string(okunan.text.size()) + " bytes); not a language file";
    engine.log().Error("language file could not be used: " + SonHata);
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
