#include "persistence/DriveSave.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "persistence/KayitAnahtarlari.h"
#include "persistence/Myprefs.h"
#include "persistence/SayiMetni.h"
#include "platform/application.h"

namespace {

// The levels the backup text carries: mission 1, levels 1 and 2.
constexpr int kGorev = 1;
constexpr int kYedekBolumleri[] = {1, 2};

bool YildizliDurum(int d) { return d >= kayit::kDurumBirYildiz && d <= kayit::kDurumUcYildiz; }
bool AcikDurum(int d) { return d >= kayit::kDurumAcik && d <= kayit::kDurumUcYildiz; }

struct YedekBolum {
  int durum = 0;
  float sure = 0.f;
};

struct Yedek {
  int kupa = 0;
  YedekBolum bolum[2];
};

// Parses a backup text; nullopt for anything that is not one.
std::optional<Yedek> Cozumle(const std::string& metin) {
  std::vector<std::string> parcalar = DriveSave::Bol(metin, ':');
  if (parcalar.size() < 3) return std::nullopt;
  Yedek y;
  std::optional<int> kupa = sayi::TamsayiOku(parcalar[0]);
  if (!kupa || *kupa < 0) return std::nullopt;
  y.kupa = *kupa;
  for (int i = 0; i < 2; ++i) {
    std::vector<std::string> alan = DriveSave::Bol(parcalar[static_cast<std::size_t>(i + 1)], '_');
    if (alan.size() != 4) return std::nullopt;
    if (alan[0] != std::to_string(kGorev) || alan[1] != std::to_string(kYedekBolumleri[i])) return std::nullopt;
    std::optional<int> durum = sayi::TamsayiOku(alan[2]);
    std::optional<float> sure = sayi::OndalikOku(alan[3]);
    if (!durum || *durum < kayit::kDurumAcik || *durum > kayit::kDurumKilitli) return std::nullopt;
    if (!sure || !std::isfinite(*sure) || *sure < 0.f) return std::nullopt;
    y.bolum[i] = {*durum, *sure};
  }
  return y;
}

}  // namespace

std::vector<std::string> DriveSave::Bol(const std::string& metin, char ayirici) {
  std::vector<std::string> out;
  std::size_t bas = 0;
  while (bas <= metin.size()) {
    std::size_t son = metin.find(ayirici, bas);
    if (son == std::string::npos) son = metin.size();
    if (son > bas) out.push_back(metin.substr(bas, son - bas));
    bas = son + 1;
  }
  return out;
}

std::vector<std::uint8_t> DriveSave::AsciiBaytlar(const std::string& utf8) {
  // One byte per character; a character outside ASCII (a whole UTF-8 sequence)
  // becomes one question mark.
  std::vector<std::uint8_t> out;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    auto b = static_cast<unsigned char>(utf8[i]);
    if (b < 0x80) {
      out.push_back(b);
      continue;
    }
    out.push_back('?');
    while (i + 1 < utf8.size() && (static_cast<unsigned char>(utf8[i + 1]) & 0xC0) == 0x80) ++i;
  }
  return out;
}

std::string DriveSave::AsciiMetin(const std::vector<std::uint8_t>& baytlar) {
  std::string out;
  out.reserve(baytlar.size());
  for (std::uint8_t b : baytlar) out.push_back(b < 0x80 ? static_cast<char>(b) : '?');
  return out;
}

void DriveSave::YedekOlustur() {
  data = sayi::Yaz(Myprefs::GetInt(kayit::kKupa));
  for (int b : kYedekBolumleri) {
    data += ":" + std::to_string(kGorev) + "_" + std::to_string(b) + "_";
    data += sayi::Yaz(Myprefs::GetInt(kayit::BolumDurumu(kGorev, b)));
    data += "_" + sayi::Yaz(Myprefs::GetFloat(kayit::EnIyiSure(kGorev, b)));
  }
  data += ":1_3_0_500";
}

std::string DriveSave::BolumBilgisiAl(const std::vector<std::string>& data, int segment, int istenilenbilgi) {
  if (segment < 0 || static_cast<std::size_t>(segment) >= data.size()) return "";
  std::vector<std::string> alan = Bol(data[static_cast<std::size_t>(segment)], '_');
  if (istenilenbilgi < 0 || static_cast<std::size_t>(istenilenbilgi) >= alan.size()) return "";
  return alan[static_cast<std::size_t>(istenilenbilgi)];
}

void DriveSave::Ayikla() {
  YedekOlustur();
  std::vector<std::string> parcalar = Bol(data, ':');
  cp::Log& log = engine().log();
  log.Info("kupa -> " + (parcalar.empty() ? std::string() : parcalar[0]));
  log.Info("g1b1 yıldız -> " + BolumBilgisiAl(parcalar, 1, 2) + " süre -> " + BolumBilgisiAl(parcalar, 1, 3));
  log.Info("g1b2 yıldız -> " + BolumBilgisiAl(parcalar, 2, 2) + " süre -> " + BolumBilgisiAl(parcalar, 2, 3));
}

bool DriveSave::Girisli() const {
  return engine().services() && engine().services()->IsAuthenticated();
}

void DriveSave::GirisYap() {
  if (!engine().services()) return;
  std::weak_ptr<bool> canli = canli_;
  engine().services()->Authenticate([this, canli](bool) {
    if (canli.expired()) return;
    // One panel at a time: the one that matches the sign-in state.
    bool girisli = Girisli();
    if (arayuz_online) arayuz_online->SetActive(girisli);
    if (arayuz_offline) arayuz_offline->SetActive(!girisli);
  });
}

void DriveSave::ArayuzuAc() {
  bool acik = (arayuz_online && arayuz_online->activeSelf()) || (arayuz_offline && arayuz_offline->activeSelf());
  if (acik) {
    if (arayuz_online) arayuz_online->SetActive(false);
    if (arayuz_offline) arayuz_offline->SetActive(false);
    return;
  }
  bool girisli = Girisli();
  if (girisli && arayuz_online) arayuz_online->SetActive(true);
  if (!girisli && arayuz_offline) arayuz_offline->SetActive(true);
}

void DriveSave::Yedekle() {
  if (!Girisli()) return;
  YedekOlustur();
  kaydedilecekveri = data;
  OpenSave(true);
}

void DriveSave::YedektenYukle() {
  OpenSave(false);
  if (T_okunan) T_okunan->SetText(okunanveri);
}

void DriveSave::OpenSave(bool saving) {
  if (!Girisli()) return;
  isSaving = saving;
  std::weak_ptr<bool> canli = canli_;
  engine().services()->OpenSavedGame(kKayitAdi, cp::DataSource::ReadCacheOrNetwork,
                                        cp::ConflictStrategy::UseLongestPlaytime,
                                        [this, canli](cp::ServiceStatus s, cp::SavedGameMetadata m) {
                                          if (!canli.expired()) SavedGameOpen(s, m);
                                        });
}

void DriveSave::SavedGameOpen(cp::ServiceStatus status, const cp::SavedGameMetadata& metadata) {
  if (status != cp::ServiceStatus::Success) return;
  std::weak_ptr<bool> canli = canli_;
  cp::GameServices& servis = *engine().services();
  if (isSaving) {
    cp::SavedGameUpdate guncelleme;
    guncelleme.description = kAciklama;
    servis.CommitSavedGame(metadata, guncelleme, AsciiBaytlar(kaydedilecekveri),
                           [this, canli](cp::ServiceStatus s, cp::SavedGameMetadata m) {
                             if (!canli.expired()) SaveUpdate(s, m);
                           });
  } else {
    servis.ReadSavedGame(metadata, [this, canli](cp::ServiceStatus s, std::vector<std::uint8_t> b) {
      if (!canli.expired()) SaveRead(s, b);
    });
  }
}

void DriveSave::SaveUpdate(cp::ServiceStatus status, const cp::SavedGameMetadata&) {
  if (status == cp::ServiceStatus::Success) engine().log().Info("Veri başarıyla kaydedildi.");
}

void DriveSave::SaveRead(cp::ServiceStatus status, const std::vector<std::uint8_t>& bytes) {
  if (status != cp::ServiceStatus::Success) return;
  okunanveri = AsciiMetin(bytes);
  engine().log().Info("Veri okuması başarılı.");
  if (T_okunan) T_okunan->SetText(okunanveri);
  if (GeriYukle(okunanveri)) {
    engine().log().Info("Yedek kayda işlendi.");
    YedekOlustur();
  } else {
    engine().log().Warning("the text read is not a backup; the record is unchanged");
  }
}

bool DriveSave::GeriYukle(const std::string& metin) {
  std::optional<Yedek> y = Cozumle(metin);
  if (!y) return false;

  if (y->kupa > Myprefs::GetInt(kayit::kKupa)) Myprefs::SetInt(kayit::kKupa, y->kupa);

  int yildizArtisi = 0;
  for (int i = 0; i < 2; ++i) {
    int b = kYedekBolumleri[i];
    const YedekBolum& okunan = y->bolum[i];
    std::string dAnahtar = kayit::BolumDurumu(kGorev, b);
    std::string sAnahtar = kayit::EnIyiSure(kGorev, b);

    bool var = Myprefs::HasKey(dAnahtar);
    int eski = Myprefs::GetInt(dAnahtar);
    int yeni = okunan.durum;
    if (var && AcikDurum(eski)) yeni = AcikDurum(okunan.durum) ? std::max(eski, okunan.durum) : eski;
    int eskiYildiz = var && YildizliDurum(eski) ? eski : 0;
    int yeniYildiz = YildizliDurum(yeni) ? yeni : 0;
    if (yeniYildiz > eskiYildiz) yildizArtisi += yeniYildiz - eskiYildiz;
    if (!var || yeni != eski) Myprefs::SetInt(dAnahtar, yeni);

    bool sureVar = Myprefs::HasKey(sAnahtar);
    float eskiSure = Myprefs::GetFloat(sAnahtar);
    float yeniSure = eskiSure;
    if (okunan.sure > 0.f && (eskiSure <= 0.f || okunan.sure < eskiSure)) yeniSure = okunan.sure;
    if (!sureVar || yeniSure != eskiSure) Myprefs::SetFloat(sAnahtar, yeniSure);
  }

  // A level with stars opens the next one, as winning it would have.
  for (int b : kYedekBolumleri) {
    if (!YildizliDurum(Myprefs::GetInt(kayit::BolumDurumu(kGorev, b)))) continue;
    std::string sonraki = kayit::BolumDurumu(kGorev, b + 1);
    if (!Myprefs::HasKey(sonraki) || Myprefs::GetInt(sonraki) == kayit::kDurumKilitli) {
      Myprefs::SetInt(sonraki, kayit::kDurumAcik);
      if (!Myprefs::HasKey(kayit::EnIyiSure(kGorev, b + 1))) Myprefs::SetFloat(kayit::EnIyiSure(kGorev, b + 1), 0.f);
    }
  }

  if (yildizArtisi > 0) {
    std::string g = kayit::GorevYildiz(kGorev);
    Myprefs::SetInt(g, Myprefs::GetInt(g) + yildizArtisi);
  }
  int toplam = 0;
  for (int g : kayit::kGorevler) toplam += Myprefs::GetInt(kayit::GorevYildiz(g));
  if (toplam > Myprefs::GetInt(kayit::kTumYildiz)) Myprefs::SetInt(kayit::kTumYildiz, toplam);
  return true;
}
