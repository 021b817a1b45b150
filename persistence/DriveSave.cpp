#include "persistence/DriveSave.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>

#include "persistence/KayitAnahtarlari.h"
#include "persistence/KayitDegerleri.h"
#include "persistence/Myprefs.h"
#include "persistence/SayiMetni.h"
#include "platform/application.h"

namespace {

// The leading segments older readers parse at fixed places: the trophies, mission 1's
// levels 1 and 2, and a fixed text where level 3 stands. Every level of both missions
// follows them, in the same segment form.
constexpr int kGorev = 1;
constexpr int kYedekBolumleri[] = {1, 2};
constexpr char kSabitParca[] = "1_3_0_500";
constexpr std::size_t kSabitParcaYeri = 3;

bool YildizliDurum(int d) { return d >= kayit::kDurumBirYildiz && d <= kayit::kDurumUcYildiz; }
bool AcikDurum(int d) { return d >= kayit::kDurumAcik && d <= kayit::kDurumUcYildiz; }

struct YedekBolum {
  int gorev = 0, bolum = 0;
  int durum = 0;
  float sure = 0.f;
};

struct Yedek {
  int kupa = 0;
  std::vector<YedekBolum> bolumler;  // in the order of the text
};

std::string Parca(int g, int b, int durum, float sure) {
  return std::to_string(g) + "_" + std::to_string(b) + "_" + sayi::Yaz(durum) + "_" + sayi::Yaz(sure);
}

// Parses a backup text; nullopt for anything that is not one. Segments after the
// leading ones that name no level of missions 1 and 2 are passed over.
std::optional<Yedek> Cozumle(const std::string& metin) {
  std::vector<std::string> parcalar = DriveSave::Bol(metin, ':');
  if (parcalar.size() < 3) return std::nullopt;
  Yedek y;
  std::optional<int> kupa = sayi::TamsayiOkuSinirli(parcalar[0]);
  if (!kupa || *kupa < 0) return std::nullopt;
  y.kupa = *kupa;
  for (std::size_t i = 1; i < parcalar.size(); ++i) {
    if (i == kSabitParcaYeri) continue;  // a fixed text, not the record
    std::vector<std::string> alan = DriveSave::Bol(parcalar[i], '_');
    const bool onde = i <= 2;
    std::optional<int> g = alan.size() == 4 ? sayi::TamsayiOku(alan[0]) : std::nullopt;
    std::optional<int> b = alan.size() == 4 ? sayi::TamsayiOku(alan[1]) : std::nullopt;
    std::optional<int> durum = alan.size() == 4 ? sayi::TamsayiOku(alan[2]) : std::nullopt;
    std::optional<float> sure = alan.size() == 4 ? sayi::OndalikOku(alan[3]) : std::nullopt;
    bool gecerli = g && b && durum && sure && (*g == 1 || *g == 2) && *b >= 1 && *b <= 999 &&
                   *durum >= kayit::kDurumAcik && *durum <= kayit::kDurumKilitli && std::isfinite(*sure) &&
                   *sure >= 0.f;
    if (onde) {
      // The leading segments are the format: anything else there is not a backup.
      if (!gecerli || *g != kGorev || *b != kYedekBolumleri[i - 1]) return std::nullopt;
    }
    if (gecerli) y.bolumler.push_back({*g, *b, *durum, *sure});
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
  // Values as the record reads them (a number it never wrote reads sanely), written
  // in the number texts of the store.
  auto bolum = [](int g, int b) { return Parca(g, b, kayit::Durum(g, b), kayit::EnIyi(g, b)); };
  data = sayi::Yaz(kayit::Toplam(kayit::kKupa));
  for (int b : kYedekBolumleri) data += ":" + bolum(kGorev, b);
  data += std::string(":") + kSabitParca;
  for (const kayit::BolumNo& n : bolumler) {
    if (n.gorev == kGorev && std::find(std::begin(kYedekBolumleri), std::end(kYedekBolumleri), n.bolum) !=
                                 std::end(kYedekBolumleri))
      continue;  // already in the leading segments
    data += ":" + bolum(n.gorev, n.bolum);
  }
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
  log.Said("backup: trophies", "kupa -> " + (parcalar.empty() ? std::string() : parcalar[0]));
  log.Said("backup: mission 1 level 1 stars and best time", "g1b1 yıldız -> " + BolumBilgisiAl(parcalar, 1, 2) + " süre -> " + BolumBilgisiAl(parcalar, 1, 3));
  log.Said("backup: mission 1 level 2 stars and best time", "g1b2 yıldız -> " + BolumBilgisiAl(parcalar, 2, 2) + " süre -> " + BolumBilgisiAl(parcalar, 2, 3));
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
  if (status == cp::ServiceStatus::Success) engine().log().Said("backup: the saved game is written", "Veri başarıyla kaydedildi.");
}

void DriveSave::SaveRead(cp::ServiceStatus status, const std::vector<std::uint8_t>& bytes) {
  if (status != cp::ServiceStatus::Success) return;
  okunanveri = AsciiMetin(bytes);
  engine().log().Said("backup: the saved game is read", "Veri okuması başarılı.");
  if (T_okunan) T_okunan->SetText(okunanveri);
  if (GeriYukle(okunanveri)) {
    // Said only of what reached the disk; otherwise the store notice tells why not.
    if (Myprefs::Durum().pending == 0)
      engine().log().Info("backup: the saved game is restored into the record");
    else
      engine().log().Warning("the backup is restored for this run but cannot be saved yet");
    YedekOlustur();
    if (kayitYenilendi) kayitYenilendi();
  } else {
    engine().log().Warning("the text read is not a backup; the record is unchanged");
  }
}

bool DriveSave::GeriYukle(const std::string& metin) {
  std::optional<Yedek> y = Cozumle(metin);
  if (!y) return false;
  // The whole restore is one transaction: a kill leaves the record as it was or
  // with all of the backup in it.
  Myprefs::Toplu geriYukleme;

  if (y->kupa > kayit::Toplam(kayit::kKupa)) Myprefs::SetInt(kayit::kKupa, y->kupa);

  // Each level once, however often the text names it: its segments fold into one
  // that restores exactly what they would one after another (the best stars, else
  // open, else locked; the lowest time above zero). The record is then touched a
  // bounded number of times, whatever the size of the text, and a level's stars
  // count once in the totals.
  std::map<kayit::BolumNo, YedekBolum> tek;
  for (const YedekBolum& o : y->bolumler) {
    auto [it, yeni] = tek.try_emplace(kayit::BolumNo{o.gorev, o.bolum}, o);
    if (yeni) continue;
    YedekBolum& t = it->second;
    if (YildizliDurum(o.durum))
      t.durum = YildizliDurum(t.durum) ? std::max(t.durum, o.durum) : o.durum;
    else if (o.durum == kayit::kDurumAcik && !YildizliDurum(t.durum))
      t.durum = kayit::kDurumAcik;
    if (o.sure > 0.f && (t.sure <= 0.f || o.sure < t.sure)) t.sure = o.sure;
  }
  y->bolumler.clear();
  // Levels in order, so that a level won in the backup can vouch for the next one.
  for (const auto& [n, o] : tek) y->bolumler.push_back(o);
  auto yildizli = [](int g, int b) { return Myprefs::HasKey(kayit::BolumDurumu(g, b)) && YildizliDurum(kayit::Durum(g, b)); };
  for (const YedekBolum& o : y->bolumler) {
    const std::string dAnahtar = kayit::BolumDurumu(o.gorev, o.bolum);
    const std::string sAnahtar = kayit::EnIyiSure(o.gorev, o.bolum);
    const bool var = Myprefs::HasKey(dAnahtar);
    const int eski = kayit::Durum(o.gorev, o.bolum);
    if (YildizliDurum(o.durum)) {
      // Stars are earned: they raise the status, whatever it was.
      const int yeni = var && AcikDurum(eski) ? std::max(eski, o.durum) : o.durum;
      if (!var || yeni != eski) Myprefs::SetInt(dAnahtar, yeni);
    } else if (o.durum == kayit::kDurumAcik && (o.bolum == 1 || yildizli(o.gorev, o.bolum - 1))) {
      // An open level counts only where the level before it was won: a backup of a
      // fresh install writes 0 for levels it never saw.
      if (!var || eski == kayit::kDurumKilitli) Myprefs::SetInt(dAnahtar, kayit::kDurumAcik);
    } else if (!var) {
      // What the level box would write on its first display.
      Myprefs::SetInt(dAnahtar, o.bolum == 1 ? kayit::kDurumAcik : kayit::kDurumKilitli);
    }

    const bool sureVar = Myprefs::HasKey(sAnahtar);
    const float eskiSure = kayit::EnIyi(o.gorev, o.bolum);
    if (o.sure > 0.f && (eskiSure <= 0.f || o.sure < eskiSure)) {
      Myprefs::SetFloat(sAnahtar, o.sure);
    } else if (!sureVar && Myprefs::HasKey(dAnahtar)) {
      Myprefs::SetFloat(sAnahtar, 0.f);  // the level box writes both keys together
    }
  }

  std::set<kayit::BolumNo> adlari;
  for (const auto& [n, o] : tek) adlari.insert(n);

  // A level with stars opens the next one, as winning it would have.
  for (const kayit::BolumNo& o : adlari) {
    if (!yildizli(o.gorev, o.bolum)) continue;
    const std::string sonraki = kayit::BolumDurumu(o.gorev, o.bolum + 1);
    const bool sonrakiVar = adlari.count({o.gorev, o.bolum + 1}) != 0;
    if (!sonrakiVar && !Myprefs::HasKey(sonraki)) continue;  // no such level
    if (!Myprefs::HasKey(sonraki) || kayit::Durum(o.gorev, o.bolum + 1) == kayit::kDurumKilitli) {
      Myprefs::SetInt(sonraki, kayit::kDurumAcik);
      if (!Myprefs::HasKey(kayit::EnIyiSure(o.gorev, o.bolum + 1)))
        Myprefs::SetFloat(kayit::EnIyiSure(o.gorev, o.bolum + 1), 0.f);
    }
  }

  // Star totals follow the statuses; none ever falls.
  int toplam = 0;
  for (int g : kayit::kGorevler) {
    int yildiz = 0;
    for (const kayit::BolumNo& o : adlari)
      if (o.gorev == g && yildizli(g, o.bolum)) yildiz = kayit::DoygunTopla(yildiz, kayit::Durum(g, o.bolum));
    const std::string gAnahtar = kayit::GorevYildiz(g);
    if (yildiz > kayit::Toplam(gAnahtar)) Myprefs::SetInt(gAnahtar, yildiz);
    toplam = kayit::DoygunTopla(toplam, kayit::Toplam(gAnahtar));
  }
  if (toplam > kayit::Toplam(kayit::kTumYildiz)) Myprefs::SetInt(kayit::kTumYildiz, toplam);
  return true;
}
