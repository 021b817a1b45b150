#include "boot/Yukleyici.h"

#include "boot/MenuTuslar.h"

#include <pugixml.hpp>

#include "boot/Dil.h"
#include "persistence/KayitAnahtarlari.h"
#include "persistence/Myprefs.h"
#include "platform/application.h"
#include "platform/files.h"
#include "platform/services.h"

namespace {

// The bar's thresholds and steps, all in single precision.
constexpr float kDolumSiniri = 0.7f;
constexpr float kBitisSiniri = 0.9f;
constexpr float kYavasAdim = 0.01f;
constexpr float kHizliAdim = 0.05f;

bool IyiBicimliXml(const std::string& metin) {
  pugi::xml_document doc;
  return static_cast<bool>(doc.load_buffer(metin.data(), metin.size(), pugi::parse_default, pugi::encoding_utf8));
}

}  // namespace

void Yukleyici::OnAwake() {
  // Only the first initialisation of a run counts: saved games stay enabled for the
  // cloud backup whatever later passes ask for.
  if (!engine().services()) return;
  cp::ServicesConfig yapilandirma;
  yapilandirma.savedGamesEnabled = true;
  engine().services()->Initialize(yapilandirma);
}

void Yukleyici::OnStart() {
  bool servisler = engine().services() != nullptr;
  if (servisler) engine().services()->Activate();

  std::string kayitli = Myprefs::GetString(kayit::kDil);
  std::string dil = Dil::GecerliDil(kayitli, engine().app().systemLanguageIsTurkish());
  if (dil != kayitli) Myprefs::SetString(kayit::kDil, dil);

  if (Myprefs::HasKey(kayit::kAyarKalite)) {
    engine().app().SetQualityLevel(Myprefs::GetInt(kayit::kAyarKalite));
  } else {
    // The stored 3 takes effect from the next pass through this scene.
    Myprefs::SetInt(kayit::kAyarKalite, 3);
    engine().app().SetQualityLevel(2);
  }

  Myprefs::SetInt(kayit::kReklamOdulu, 0);
  // The keys the player chose on the controls panel.
  MenuTuslar::KayitliTuslariUygula(engine());

  if (servisler) {
    engine().services()->Initialize(cp::ServicesConfig{});
    engine().services()->Activate();
  }
  GirisYap();

  // A failure left over from an earlier pass is not this pass's: only a read that
  // fails from now on sends the loader to its fallback.
  Dil::SonHata.clear();
  if (T_hata) T_hata->SetText("");
}

void Yukleyici::GirisYap() {
  if (!engine().services()) return;
  engine().services()->Authenticate([](bool) {});
}

void Yukleyici::OnFrame() {
  if (!yukleyici) return;
  float v = yukleyici->value();
  if (v < kDolumSiniri) {
    yukleyici->SetValue(v + kYavasAdim);
    return;
  }
  if (Dil::Hazir && v <= kBitisSiniri) {
    yukleyici->SetValue(v + kHizliAdim);
  } else if (v > kBitisSiniri) {
    engine().LoadScene("Menu");
  } else if (!yedekDenendi_ && !Dil::SonHata.empty()) {
    yedekDenendi_ = true;
    StartRoutine(YedekDilYukle(Dil::SonHata));
  }
}

cp::Routine Yukleyici::YedekDilYukle(std::string hata) {
  double baslangic = engine().time();
  std::string mesaj = "Dil dosyası okunamadı / Language file could not be read:\n" + hata;
  if (T_hata) T_hata->SetText(mesaj);
  engine().log().Warning(mesaj);

  std::string diger = Dil::MevcutDil == "turkce" ? "english" : "turkce";
  const std::string ad = "Dil_" + diger + ".xml";
  std::string yol = engine().files().AssetPath(ad);
  cp::TextRead okunan = co_await cp::Await(engine().files().ReadAssetAsync(ad));
  if (okunan.error.empty() && IyiBicimliXml(okunan.text)) {
    // This run speaks the other language; the player's stored choice stays as it is.
    engine().log().Warning("language fallback: using " + yol);
    Dil::MevcutDil = diger;
    Dil::IcerikAyarla(okunan.text);
    co_return;
  }
  std::string neden = okunan.error.empty() ? yol + ": not well-formed XML" : okunan.error;
  mesaj += "\n" + neden;
  if (T_hata) T_hata->SetText(mesaj);
  engine().log().Warning("language fallback failed: " + neden);
  double kalan = kHataGosterimSuresi - (engine().time() - baslangic);
  if (kalan > 0) co_await cp::Wait(kalan);
  // Go on with whatever texts are held: an earlier pass's file, or none.
  Dil::Hazir = true;
}
