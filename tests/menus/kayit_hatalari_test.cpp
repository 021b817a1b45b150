// The store under faults, through the game itself: boot, the first display of a level
// panel, a level win and a backup restore, with the N-th read or write of the store
// failing, the disk filling up from the N-th write on, or another program holding
// the write lock. Whatever fails, the game goes on, the record in force is the one a
// run without faults ends with, the notice is on screen while something waits to be
// written, and once the fault is gone one retry puts every change on disk.
//
// CI tries every failure point when there are 20 or fewer, else an even sample of 20;
// CP_FAULT_EVERY=1 tries every one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "boot/KayitUyarisi.h"
#include "levels/Sistem_ParkEt.h"
#include "menus/Gorevkutusu.h"
#include "persistence/DriveSave.h"
#include "persistence/Myprefs.h"
#include "platform/prefs.h"
#include "scenes/sahneler.h"
#include "support/fault_vfs.h"
#include "support/flow_support.h"
#include "support/prefs_support.h"
#include "../persistence/temp_dir.h"

namespace {

using Kayit = std::map<std::string, std::string>;

struct Sonuc {
  bool acildi = false;     // the store opened (else the run stopped with a clear error)
  Kayit gecerli;           // the record in force at the end of the run
  std::size_t bekleyen = 0;
  bool uyariGorundu = true;  // the band was up whenever a change was waiting
  Kayit diskte;            // the record on disk after the fault went and one retry
  std::size_t sonraBekleyen = 0;
};

Kayit Coz(cp::PrefStore& store) {
  Kayit k;
  const std::string& pw = cp::test::GameSettings().prefsPassword;
  for (const auto& [key, value] : store.All()) k[Myprefs::Decrypt(key, pw)] = Myprefs::Decrypt(value, pw);
  return k;
}

constexpr char kYedek[] = "900:1_1_2_30:1_2_1_44:1_3_0_500:1_3_1_50:2_1_3_21";

bool UyariAcik(cp::Engine& e) {
  if (Myprefs::Durum().pending == 0) return true;
  cp::SceneObject* bant = e.Find("KayitUyarisi_bant");
  return bant != nullptr && bant->activeInHierarchy();
}

// `dosyaVar`: the store file exists from an earlier run (else the run creates it).
Sonuc Calistir(const cp::test::FaultVfs& plan, long* okuma = nullptr, long* yazma = nullptr, bool dosyaVar = false) {
  cp::test::TempDir dir;
  if (dosyaVar) cp::PrefStore::OpenSqlite(dir.str());
  cp::test::FaultVfs& f = cp::test::FaultVfs::Install();
  f = plan;
  f.watch = "prefs.db";
  cp::SqliteStoreOptions secenek;
  secenek.vfs = cp::test::FaultVfs::kName;
  secenek.busyTimeoutMs = 1;
  Sonuc sonuc;
  {
    std::unique_ptr<cp::PrefStore> store;
    // Another program takes the write lock once the game has the store open (in WAL
    // mode it cannot keep the game from reading).
    f.holdLock = false;
    try {
      store = cp::PrefStore::OpenSqlite(dir.str(), nullptr, secenek);
    } catch (const cp::PrefStoreError&) {
    }
    f.holdLock = plan.holdLock;
    sonuc.acildi = store != nullptr;
    if (store) {
      Myprefs::Bagla(store.get(), cp::test::GameSettings().prefsPassword, cp::test::GameSettings().prefsSalt);
      cptest::TestEngine t(1.0 / 60, 7, cptest::TestSettings());
      t->app().SetSystemLanguage("english");
      sahneler::HepsiniKaydet(t.engine());
      auto adim = [&](const std::function<void()>& f) {
        f();
        sonuc.uyariGorundu = sonuc.uyariGorundu && UyariAcik(t.engine());
      };
      adim([&] {
        t->LoadSceneNow("Yukleyici");
        EXPECT_TRUE(cptest::StepUntil(t, [&] { return t->sceneName() == "Menu"; }));
        t.Frames(2);
      });
      adim([&] {  // the level panel's first display writes every level's entries
        Gorevkutusu::Oynanangorev = 1;
        t->LoadScene("Oyun_Park");
        t.Frames(3);
      });
      adim([&] {
        Sistem_ParkEt* k = t->FindComponents<Sistem_ParkEt>().front();
        k->GorevNo = 1;
        k->BolumNo = 1;
        k->CarpmaHakki = 3;
        k->zaman = 20;
        k->OdulVer();
        k->BolumSonuKaydi();
        t.Frames(2);
      });
      adim([&] {
        DriveSave::GeriYukle(kYedek);
        t.Frames(2);
      });
      sonuc.gecerli = Coz(*store);
      sonuc.bekleyen = Myprefs::Durum().pending;
      if (okuma) *okuma = f.reads;
      if (yazma) *yazma = f.writes;
      // The fault goes; the next retry writes everything.
      f.failReadAt = f.failWriteAt = f.fullFromWrite = 0;
      f.holdLock = false;
      t.Frames(130);  // the notice retries every 2 s of game time
      sonuc.sonraBekleyen = Myprefs::Durum().pending;
      Myprefs::Coz();
    }
  }
  if (sonuc.acildi) {
    auto store = cp::PrefStore::OpenSqlite(dir.str());
    sonuc.diskte = Coz(*store);
  }
  return sonuc;
}

class KayitHatalari : public ::testing::Test {
 protected:
  cptest::ScopedGameStatics statics_;
  cp::test::MemoryPrefs prefs_;
  cptest::ScopedPlatform platform_;
};

std::vector<long> Noktalar(long n) {
  const char* hepsi = std::getenv("CP_FAULT_EVERY");
  const long adim = (hepsi && std::string(hepsi) == "1") || n <= 20 ? 1 : n / 20;
  std::vector<long> out;
  for (long i = 1; i <= n; i += adim) out.push_back(i);
  if (out.back() != n) out.push_back(n);
  return out;
}

TEST_F(KayitHatalari, EveryFailurePointKeepsTheRecordAndLosesNothing) {
  long okuma = 0, yazma = 0;
  const Sonuc temiz = Calistir({}, &okuma, &yazma);
  ASSERT_TRUE(temiz.acildi);
  ASSERT_EQ(temiz.bekleyen, 0u);
  ASSERT_EQ(temiz.diskte, temiz.gecerli);
  ASSERT_EQ(temiz.gecerli.at("kupa"), "900");  // the backup's trophies beat the first win's 178
  ASSERT_GT(okuma, 0);
  ASSERT_GT(yazma, 0);

  struct Tur {
    const char* ad;
    long sayi;
    void (*kur)(cp::test::FaultVfs&, long);
  } turler[] = {
      {"read fails", okuma, [](cp::test::FaultVfs& f, long n) { f.failReadAt = n; }},
      {"write fails", yazma, [](cp::test::FaultVfs& f, long n) { f.failWriteAt = n; }},
      {"disk full from write", yazma, [](cp::test::FaultVfs& f, long n) { f.fullFromWrite = n; }},
  };
  int denenen = 0, bekleten = 0;
  for (const Tur& tur : turler) {
    for (long n : Noktalar(tur.sayi)) {
      SCOPED_TRACE(std::string(tur.ad) + " #" + std::to_string(n));
      cp::test::FaultVfs plan;
      tur.kur(plan, n);
      const Sonuc s = Calistir(plan);
      ++denenen;
      if (!s.acildi) continue;  // refused with a clear error: nothing was acknowledged
      if (s.bekleyen > 0) ++bekleten;
      EXPECT_EQ(s.gecerli, temiz.gecerli);
      EXPECT_TRUE(s.uyariGorundu);
      EXPECT_EQ(s.sonraBekleyen, 0u);
      EXPECT_EQ(s.diskte, temiz.gecerli);
    }
  }
  EXPECT_GT(bekleten, 0) << "no fault ever left a change waiting: the faults did not reach the store";
  std::printf("fault points tried: %d (reads %ld, writes %ld), runs that kept changes waiting: %d\n", denenen, okuma,
              yazma, bekleten);
}

TEST_F(KayitHatalari, ALockHeldTheWholeRunKeepsEverythingForLater) {
  const Sonuc temiz = Calistir({}, nullptr, nullptr, true);
  cp::test::FaultVfs plan;
  plan.holdLock = true;
  const Sonuc s = Calistir(plan, nullptr, nullptr, true);
  ASSERT_TRUE(s.acildi);
  EXPECT_GT(s.bekleyen, 0u);
  EXPECT_EQ(s.gecerli, temiz.gecerli);
  EXPECT_TRUE(s.uyariGorundu);
  EXPECT_EQ(s.sonraBekleyen, 0u);
  EXPECT_EQ(s.diskte, temiz.gecerli);
}

}  // namespace
