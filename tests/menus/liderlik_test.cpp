// The leaderboard panel: the first rows and the player's neighbours put together, and the
// panel's states through the menu scene (loading, rows, empty, an error and its retry,
// signed out and the sign-in), the boards it switches between by tap, key and pad, and
// both languages.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "boot/Dil.h"
#include "menus/Gorevkutusu.h"
#include "menus/LiderlikTablosu.h"
#include "persistence/KayitAnahtarlari.h"
#include "persistence/Myprefs.h"
#include "platform/files.h"
#include "platform/input.h"
#include "scenes/sahneler.h"
#include "services/scratch_dir.h"
#include "services/LocalGameServices.h"
#include "support/flow_support.h"

namespace {

using cp::BoardRow;
using cp::ServiceStatus;

// Fills in just the rank, the name and the mark for the player's own row. Time, hits and score
// keep their defaults, which is enough for the merge cases; Tahta sets them afterwards.
BoardRow R(int rank, const char* player, bool me = false) {
  BoardRow r;
  r.rank = rank;
  r.player = player;
  r.me = me;
  return r;
}

// "1 2 … 7 8* 9": ranks, the player's marked, the gap as "…".
std::string Dizi(const std::vector<LiderlikSatiri>& satirlar) {
  // Turns the merged lines into one string, so that a case can state order, gap and own row at
  // once. The rank is read on real rows alone, since a gap line stands for no player.
  std::string t;
  for (const LiderlikSatiri& s : satirlar) {
    if (!t.empty()) t += " ";
    t += s.bosluk ? std::string("…") : std::to_string(s.satir.rank) + (s.satir.me ? "*" : "");
  }
  return t;
}

TEST(SatirlariBirlestir, TheTopThenTheNeighboursWithAGapWhenTheyDoNotTouch) {
  struct Case {
    const char* what;
    std::vector<BoardRow> top, around;
    const char* want;
  };
  // The gap belongs where a rank is skipped between the two lists: a top ending at 3 followed by 7
  // gets one, followed by 4 it does not. Ties need care: after ranks 1, 2, 2 the next rank is 4,
  // so nobody is missing and no gap may appear. A row found in both lists is shown once, but equal
  // ranks with different players are different rows and both stay.
  const Case cases[] = {
      {"far below the top", {R(1, "a"), R(2, "b"), R(3, "c")}, {R(7, "g"), R(8, "h", true), R(9, "i")}, "1 2 3 … 7 8* 9"},
      {"right after the top", {R(1, "a"), R(2, "b"), R(3, "c")}, {R(4, "d"), R(5, "e", true), R(6, "f")}, "1 2 3 4 5* 6"},
      {"overlapping the top", {R(1, "a"), R(2, "b"), R(3, "c", true)}, {R(2, "b"), R(3, "c", true), R(4, "d")}, "1 2 3* 4"},
      {"inside the top", {R(1, "a"), R(2, "b", true), R(3, "c")}, {R(1, "a"), R(2, "b", true), R(3, "c")}, "1 2* 3"},
      {"tied with the last of the top", {R(1, "a"), R(2, "b"), R(2, "c")}, {R(2, "d", true), R(4, "e")}, "1 2 2 2* 4"},
      {"after a tie that ends the top", {R(1, "a"), R(2, "b"), R(2, "c")}, {R(4, "d", true), R(5, "e")}, "1 2 2 4* 5"},
      {"the same rank, another player", {R(1, "a"), R(2, "b")}, {R(2, "c", true)}, "1 2 2*"},
      {"not ranked", {R(1, "a"), R(2, "b")}, {}, "1 2"},
      {"no top asked for", {}, {R(40, "x"), R(41, "y", true)}, "40 41*"},
      {"an empty board", {}, {}, ""},
  };
  for (const Case& c : cases) {
    cp::BoardView v;
    v.signedIn = true;
    v.top = c.top;
    v.around = c.around;
    EXPECT_EQ(Dizi(SatirlariBirlestir(v)), c.want) << c.what;
  }
}

// Runs the panel inside the real menu scene against fake game services. A load is asked for at the
// button press and answered in a later engine step, so a test can look at the loading state
// between the two.
class LiderlikTest : public ::testing::Test {
 protected:
  // Runs after the fixture's members are built, so these entries land in the in-memory store
  // before a test loads the scene.
  void SetUp() override {
    Myprefs::SetString(kayit::kDil, "turkce");
    Myprefs::SetInt(kayit::kAyarKalite, 3);
  }
  // Starts an engine on the menu scene and steps it once so its components have started. The
  // caller owns the engine, which therefore ends before the fixture's store and platform do.
  // Values the panel takes at its start, such as the mission chosen last, must be set before this
  // call.
  std::unique_ptr<cptest::TestEngine> Menu(const std::string& dil = "turkce") {
    // The texts go in before the scene is loaded, so its labels start in that language. The stored
    // language entry keeps the value from SetUp; the file read here makes the difference.
    Dil::IcerikAyarla(cp::Files::ReadText(cptest::AssetDir() + "/Dil_" + dil + ".xml").text);
    auto t = std::make_unique<cptest::TestEngine>(1.0 / 60, 1, cptest::TestSettings());
    sahneler::HepsiniKaydet(t->engine());
    (*t)->LoadSceneNow("Menu");
    t->Step();
    return t;
  }
  // Needs an engine from Menu, since the panel component sits on that scene's canvas. The
  // reference is good for as long as that engine lives.
  static LiderlikTablosu& Tablo(cptest::TestEngine& t) { return *t->Find("Kanvas")->GetComponent<LiderlikTablosu>(); }
  // The lines on screen, "rank|name|value|hits" each, the player's ending in " *".
  static std::vector<std::string> Satirlar(cptest::TestEngine& t) {
    std::vector<std::string> out;
    // Hidden or absent lines are skipped rather than ending the loop, so the result holds every
    // visible line among the first twenty, in order.
    for (int i = 1; i <= 20; ++i) {
      const std::string n = std::to_string(i);
      cp::SceneObject* o = t->Find("Liderlik_satir_" + n);
      if (!o || !o->activeInHierarchy()) continue;
      auto l = [&](const char* ad) { return cptest::LabelText(t.engine(), std::string(ad) + "_" + n); };
      std::string s = l("T_sira") + "|" + l("T_ad") + "|" + l("T_deger") + "|" + l("T_carpma");
      // The player's own line is recognised by the alpha of its background image. If the panel's
      // highlight changes its alpha, this number has to change with it.
      if (o->GetComponent<cp::Image>()->color.a == 70) s += " *";
      out.push_back(s);
    }
    return out;
  }
  // Asks for activity through the whole hierarchy, so an object under a hidden parent counts as
  // not visible. An object that is not in the scene gives false as well.
  static bool Gorunur(cptest::TestEngine& t, const char* ad) {
    cp::SceneObject* o = t->Find(ad);
    return o && o->activeInHierarchy();
  }
  // The state's line while it is shown (the panel itself comes into view a frame after a move).
  static std::string Durum(cptest::TestEngine& t) {
    cp::LabelBase* l = Tablo(t).T_durum;
    return l->sceneObject().activeSelf() ? l->text : "";
  }
  // A null label and a hidden one both read as empty, which the text test then reports.
  static std::string Metin(cp::LabelBase* l) { return l && l->sceneObject().activeSelf() ? l->text : ""; }
  // Presses for one frame and releases for the next, so that a second call with the same key is a
  // new press and not a held key. The two frames also let answers from the services arrive.
  void Tus(cptest::TestEngine& t, cp::Key k) {
    t->input().SetKey(k, true);
    t.Step();
    t->input().SetKey(k, false);
    t.Step();
  }

  // Members are destroyed in reverse order: the platform goes first, then the store, and the
  // game's statics last.
  cptest::ScopedGameStatics statics_;
  cp::test::MemoryPrefs prefs_;
  cptest::ScopedPlatform platform_;
};

// A board of twelve where the player is tenth.
cp::BoardView Tahta(bool bolum) {
  // The shape matches what the panel asks for: the first five rows, then the player with two
  // neighbours on either side. Ranks 6 and 7 are in neither list, so the merged board has 5 rows,
  // a gap and 5 more, 11 lines in all.
  cp::BoardView v;
  v.signedIn = true;
  const char* adlar[] = {"Ayşe", "Bora", "Cem", "Deniz", "Ece", "Fırat", "Gül", "Hakan", "Irmak", "Oyuncu", "Kaan", "Lale"};
  std::vector<BoardRow> hepsi;
  for (int i = 0; i < 12; ++i) {
    BoardRow r = R(i + 1, adlar[i], i == 9);
    if (bolum) {
      // Rank is i + 1, so the player has i = 9: 20.5 + 36 = 56.5 seconds and 9 % 3 = 0 hits.
      r.time = 20.5 + 4 * i;
      r.hits = i % 3;
    } else {
      // The player's score is 3000 - 150 * 9 = 1650.
      r.score = 3000 - 150 * i;
    }
    hepsi.push_back(r);
  }
  v.top.assign(hepsi.begin(), hepsi.begin() + 5);
  // Indexes 7 to 11 are ranks 8 to 12, with the player in the middle.
  v.around.assign(hepsi.begin() + 7, hepsi.begin() + 12);
  return v;
}

TEST_F(LiderlikTest, OpensOnTheOverallBoardWithTheTopTheGapAndThePlayersRow) {
  auto& servis = platform_.services();
  servis.signedIn = true;
  servis.board = Tahta(false);
  auto t = Menu();
  ASSERT_TRUE((*t)->ui().PressButton("B_Liderlik"));
  EXPECT_EQ((*t)->Find("MenuKamera")->transform().position(), cp::Vec3(0.f, -1170.f, -10.f));
  // Asked for, not yet answered.
  ASSERT_EQ(servis.boardCalls.size(), 1u);
  // Mission 0 and level 0 together ask for the overall board.
  EXPECT_EQ(servis.boardCalls[0].mission, 0);
  EXPECT_EQ(servis.boardCalls[0].level, 0);
  EXPECT_EQ(servis.boardCalls[0].top, 5);
  EXPECT_EQ(servis.boardCalls[0].around, 2);
  // No step has run since the press, so the answer is still on its way and the loading text must
  // already be up.
  EXPECT_EQ(Tablo(*t).durum(), LiderlikTablosu::Durum::Yukleniyor);
  EXPECT_EQ(Durum(*t), "Sıralama yükleniyor…");
  EXPECT_FALSE(Gorunur(*t, "Liderlik_liste"));
  // The platform was asked for its leaderboard screen, which is this panel.
  ASSERT_EQ(servis.leaderboardShows.size(), 1u);
  EXPECT_EQ(servis.leaderboardShows[0], cptest::TestSettings().gpgs.leaderboard_usta_ofrler);

  t->Step();
  // The step takes the platform's request off the services, so it cannot open the panel a second
  // time.
  EXPECT_EQ(servis.pendingLeaderboardScreen(), "");
  EXPECT_EQ(servis.boardCalls.size(), 1u) << "the platform's request opened no second load";
  EXPECT_EQ(Tablo(*t).durum(), LiderlikTablosu::Durum::Liste);
  EXPECT_EQ(cptest::LabelText(t->engine(), "T_liderlik_secim"), "Genel sıralama");
  EXPECT_EQ(cptest::LabelText(t->engine(), "T_liderlik_deger"), "Kupa");
  EXPECT_EQ(Durum(*t), "");
  // The gap line carries its sign in the name column and leaves the others empty. The overall
  // board has no hits, so the last column is empty on every row.
  EXPECT_EQ(Satirlar(*t), (std::vector<std::string>{
                              "1.|Ayşe|3000|", "2.|Bora|2850|", "3.|Cem|2700|", "4.|Deniz|2550|", "5.|Ece|2400|",
                              "|…||", "8.|Hakan|1950|", "9.|Irmak|1800|", "10.|Oyuncu|1650| *", "11.|Kaan|1500|",
                              "12.|Lale|1350|"}));
  EXPECT_EQ(cptest::LabelText(t->engine(), "T_liderlik_siran"), "Sıran: 10");
  EXPECT_FALSE(Gorunur(*t, "B_Liderlik_tekrar"));
  EXPECT_FALSE(Gorunur(*t, "B_Liderlik_giris"));
  // The count in the log includes the gap line: 5 + 1 + 5.
  EXPECT_TRUE((*t)->log().Contains("leaderboard: overall: 11 lines; your row 10. Oyuncu 1650"));

  // Back home, and the answer to a load still on its way is dropped.
  ASSERT_TRUE((*t)->ui().PressButton("B_Liderlik_geri"));
  EXPECT_EQ(Tablo(*t).durum(), LiderlikTablosu::Durum::Kapali);
}

TEST_F(LiderlikTest, SwitchesBetweenTheOverallBoardAndTheMissionsLevels) {
  auto& servis = platform_.services();
  servis.signedIn = true;
  servis.board = Tahta(true);
  // Has to stand before Menu, because it decides whose levels the arrows go through.
  Gorevkutusu::Oynanangorev = 2;  // the mission chosen last
  auto t = Menu();
  // The list counts from 0, so index 1 holds the level count of mission 2.
  const int bolumler = static_cast<int>(Tablo(*t).bolumSayilari.at(1));
  // With a single level, going back round to the last level would look the same as landing on the
  // first.
  ASSERT_GT(bolumler, 1);
  ASSERT_TRUE((*t)->ui().PressButton("B_Liderlik"));
  t->Step();
  ASSERT_TRUE((*t)->ui().PressButton("B_Liderlik_sonraki"));
  t->Step();
  ASSERT_EQ(servis.boardCalls.size(), 2u);
  EXPECT_EQ(servis.boardCalls[1].mission, 2);
  EXPECT_EQ(servis.boardCalls[1].level, 1);
  EXPECT_EQ(cptest::LabelText(t->engine(), "T_liderlik_secim"), "Görev 2: Şehir Merkezi, Bölüm 1");
  EXPECT_EQ(cptest::LabelText(t->engine(), "T_liderlik_deger"), "Süre");
  EXPECT_EQ(cptest::LabelText(t->engine(), "T_liderlik_carpma"), "Çarpma");
  // Times as the game shows them: whole minutes and seconds.
  const auto satirlar = Satirlar(*t);
  ASSERT_EQ(satirlar.size(), 11u);
  EXPECT_EQ(satirlar[0], "1.|Ayşe|00:20|0");
  EXPECT_EQ(satirlar[4], "5.|Ece|00:36|1");
  // The gap takes index 5, so rank 10 is found at index 8 and not at 9. Its 56.5 seconds are cut
  // to 00:56.
  EXPECT_EQ(satirlar[8], "10.|Oyuncu|00:56|0 *");
  // The last row has i = 11: 20.5 + 44 = 64.5 seconds, shown as 01:04, and 11 % 3 = 2 hits.
  EXPECT_EQ(satirlar[10], "12.|Lale|01:04|2");
  EXPECT_TRUE((*t)->log().Contains("leaderboard: mission 2 level 1: 11 lines; your row 10. Oyuncu 00:56 0 hits"));

  // Back from the first level to the overall board, and on back round to the last level.
  ASSERT_TRUE((*t)->ui().PressButton("B_Liderlik_onceki"));
  // Pressed again without a step between: each press asks for its board at once, so both calls are
  // recorded, the overall board first and the last level second.
  ASSERT_TRUE((*t)->ui().PressButton("B_Liderlik_onceki"));
  t->Step();
  ASSERT_EQ(servis.boardCalls.size(), 4u);
  EXPECT_EQ(servis.boardCalls[2].level, 0);
  EXPECT_EQ(servis.boardCalls[2].mission, 0);
  EXPECT_EQ(servis.boardCalls[3].mission, 2);
  EXPECT_EQ(servis.boardCalls[3].level, bolumler);
  EXPECT_EQ(cptest::LabelText(t->engine(), "T_liderlik_secim"),
            "Görev 2: Şehir Merkezi, Bölüm " + std::to_string(bolumler));

  // The panel opens again on the board chosen last.
  ASSERT_TRUE((*t)->ui().PressButton("B_Liderlik_geri"));
  t->Step();
  ASSERT_TRUE((*t)->ui().PressButton("B_Liderlik"));
  // Checked before any step, since opening the panel sends the request straight away.
  EXPECT_EQ(servis.boardCalls.back().level, bolumler);
}

TEST_F(LiderlikTest, AQuickSwitchShowsOnlyTheLastBoardAsked) {
  auto& servis = platform_.services();
  servis.signedIn = true;
  servis.board = Tahta(false);
  auto t = Menu();
  ASSERT_TRUE((*t)->ui().PressButton("B_Liderlik"));
  t->Step();
  ASSERT_TRUE((*t)->ui().PressButton("B_Liderlik_sonraki"));  // the first level's board ...
  servis.board.top.resize(1);  // ... then back to the overall one, which answers this
  servis.board.around.clear();
  ASSERT_TRUE((*t)->ui().PressButton("B_Liderlik_onceki"));
  // The calls are the overall board, level 1 and the overall board again. The last two were made
  // without a step between them, so both are unanswered here.
  ASSERT_EQ(servis.boardCalls.size(), 3u);
  // Both answers come in the same frame; the level's is stale.
  t->Step();
  // One top row and no neighbours give a single line without a gap. The player is not on it, so
  // the rank line says there is no place yet.
  EXPECT_EQ(Satirlar(*t), (std::vector<std::string>{"1.|Ayşe|3000|"}));
  EXPECT_EQ(cptest::LabelText(t->engine(), "T_liderlik_siran"), "Bu tabloda henüz yerin yok.");
}

TEST_F(LiderlikTest, EmptyAndErrorStatesAndTheRetry) {
  auto& servis = platform_.services();
  servis.signedIn = true;
  // The fake's board is left as it starts, without rows. A load that succeeds with nothing in it
  // is the empty state, not an error.
  auto t = Menu();
  ASSERT_TRUE((*t)->ui().PressButton("B_Liderlik"));
  t->Step();
  EXPECT_EQ(Tablo(*t).durum(), LiderlikTablosu::Durum::Bos);
  EXPECT_EQ(Durum(*t), "Henüz skor yok.");
  EXPECT_FALSE(Gorunur(*t, "Liderlik_liste"));
  ASSERT_TRUE((*t)->ui().PressButton("B_Liderlik_sonraki"));
  t->Step();
  // A level's board has its own empty text, different from the overall one.
  EXPECT_EQ(Durum(*t), "Bu bölümü henüz kimse bitirmedi.");

  // A server error, a timeout and a missing board look the same to the player: one text and a
  // retry button.
  for (ServiceStatus st : {ServiceStatus::InternalError, ServiceStatus::Timeout, ServiceStatus::NotFound}) {
    SCOPED_TRACE(static_cast<int>(st));
    servis.boardStatus = st;
    // Each pass starts on level 1, goes back to the overall board for the failure, and then
    // returns to level 1 for the next status.
    ASSERT_TRUE((*t)->ui().PressButton("B_Liderlik_onceki"));
    t->Step();
    EXPECT_EQ(Tablo(*t).durum(), LiderlikTablosu::Durum::Hata);
    EXPECT_EQ(Durum(*t), "Sıralama alınamadı.\nBağlantını kontrol edip yeniden dene.");
    EXPECT_TRUE(Gorunur(*t, "B_Liderlik_tekrar"));
    EXPECT_FALSE(Gorunur(*t, "B_Liderlik_giris"));
    EXPECT_FALSE(Gorunur(*t, "Liderlik_liste"));
    ASSERT_TRUE((*t)->ui().PressButton("B_Liderlik_sonraki"));  // back where it was
    t->Step();
  }
  // The last level's board fails; the server is back and the retry loads that board again.
  servis.boardStatus = ServiceStatus::InternalError;
  ASSERT_TRUE((*t)->ui().PressButton("B_Liderlik_onceki"));
  // From level 1 the first press reaches the overall board and the second goes round to the last
  // level.
  ASSERT_TRUE((*t)->ui().PressButton("B_Liderlik_onceki"));
  t->Step();
  ASSERT_EQ(Tablo(*t).durum(), LiderlikTablosu::Durum::Hata);
  const auto basarisiz = servis.boardCalls.back();
  // A level above 1 proves that the failed board is neither the overall one nor the first level,
  // so a retry that fell back to a default board would be noticed below.
  ASSERT_GT(basarisiz.level, 1);
  // While set, this status decides how loads end; once reset, the fake answers with its board
  // again.
  servis.boardStatus.reset();
  servis.board = Tahta(true);
  t->Step();
  ASSERT_TRUE((*t)->ui().PressButton("B_Liderlik_tekrar"));
  // The retry must keep the selection: the same mission and level as the failed call.
  EXPECT_EQ(servis.boardCalls.back().mission, basarisiz.mission);
  EXPECT_EQ(servis.boardCalls.back().level, basarisiz.level);
  t->Step();
  EXPECT_EQ(Tablo(*t).durum(), LiderlikTablosu::Durum::Liste);
  EXPECT_FALSE(Gorunur(*t, "B_Liderlik_tekrar"));
  EXPECT_EQ(Satirlar(*t).size(), 11u);
}

TEST_F(LiderlikTest, SignedOutAsksForASignInThatLoadsTheBoard) {
  auto& servis = platform_.services();
  servis.signedIn = false;
  // Sign-in attempts will be answered with a refusal until this is switched on further down.
  servis.authenticateSucceeds = false;
  auto t = Menu();
  ASSERT_TRUE((*t)->ui().PressButton("B_Liderlik"));
  t->Step();
  EXPECT_EQ(Tablo(*t).durum(), LiderlikTablosu::Durum::Girissiz);
  EXPECT_EQ(Durum(*t), "Sıralamayı ve yerini görmek için oturum aç.");
  EXPECT_TRUE(Gorunur(*t, "B_Liderlik_giris"));
  EXPECT_FALSE(Gorunur(*t, "B_Liderlik_tekrar"));
  EXPECT_FALSE(Gorunur(*t, "Liderlik_liste"));

  // The player declines (or has no account): asked again.
  ASSERT_TRUE((*t)->ui().PressButton("B_Liderlik_giris"));
  // The text changes at the press, before the services have answered.
  EXPECT_EQ(Durum(*t), "Oturum açılıyor…");
  EXPECT_FALSE(Gorunur(*t, "B_Liderlik_giris")) << "one sign-in at a time";
  t->Step();
  // One press made one sign-in call, and the refusal brings the button back with a new text.
  EXPECT_EQ(servis.authenticateCalls, 1);
  EXPECT_EQ(Durum(*t), "Oturum açılamadı. Yeniden dene.");
  EXPECT_TRUE(Gorunur(*t, "B_Liderlik_giris"));

  servis.authenticateSucceeds = true;
  servis.board = Tahta(false);
  // Opening the panel may already have asked for a board, so the request that follows the sign-in
  // is counted from here.
  const std::size_t istekler = servis.boardCalls.size();
  ASSERT_TRUE((*t)->ui().PressButton("B_Liderlik_giris"));
  t->Step();  // signed in; the board is asked for
  EXPECT_TRUE(servis.signedIn);
  EXPECT_EQ(servis.boardCalls.size(), istekler + 1);
  // The sign-in took the step before; the board it asked for is answered in this one.
  t->Step();
  EXPECT_EQ(Tablo(*t).durum(), LiderlikTablosu::Durum::Liste);
  EXPECT_EQ(Satirlar(*t).size(), 11u);
  EXPECT_EQ(cptest::LabelText(t->engine(), "T_liderlik_siran"), "Sıran: 10");

  // A board that answers rows but says the player is signed out still asks for a sign-in.
  servis.boardStatus = ServiceStatus::Success;
  // The services still count the player as signed in; the flag on the returned board alone brings
  // the sign-in state back.
  servis.board.signedIn = false;
  ASSERT_TRUE((*t)->ui().PressButton("B_Liderlik_sonraki"));
  t->Step();
  EXPECT_EQ(Tablo(*t).durum(), LiderlikTablosu::Durum::Girissiz);
}

TEST_F(LiderlikTest, WithoutGameServicesTheErrorIsShown) {
  // Replaces the fixture's platform with one that has neither service for the length of this test.
  // It is declared before the engine and so outlives it.
  cptest::ScopedPlatform yok(nullptr, nullptr);
  auto t = Menu();
  ASSERT_TRUE((*t)->ui().PressButton("B_Liderlik"));
  t->Step();
  EXPECT_EQ(Tablo(*t).durum(), LiderlikTablosu::Durum::Hata);
  EXPECT_TRUE(Gorunur(*t, "B_Liderlik_tekrar"));
  // Retrying with no services must end in the same error state again instead of staying on the
  // loading text.
  ASSERT_TRUE((*t)->ui().PressButton("B_Liderlik_tekrar"));
  t->Step();
  EXPECT_EQ(Tablo(*t).durum(), LiderlikTablosu::Durum::Hata);
}

// The panel from the keys and from the pad: the focus starts on the board switch, moves
// across to the next board, and lands on the sign-in when that is what is asked.
TEST_F(LiderlikTest, KeysAndPadSwitchBoardsAndSignIn) {
  // The key that moves right and the key that confirms. The matching left key is worked out from
  // the right one further down.
  struct Oyuncu {
    const char* ad;
    cp::Key sag, sec;
  };
  for (const Oyuncu& o : {Oyuncu{"keyboard", cp::Key::Right, cp::Key::Return}, Oyuncu{"pad", cp::Key::PadRight, cp::Key::PadA}}) {
    SCOPED_TRACE(o.ad);
    auto& servis = platform_.services();
    servis.signedIn = true;
    servis.board = Tahta(false);
    // The fake services belong to the fixture and live through both passes, so the calls of the
    // keyboard pass must not count in the pad pass.
    servis.boardCalls.clear();
    auto t = Menu();
    ASSERT_TRUE((*t)->ui().PressButton("B_Liderlik"));
    t->Step();
    Tus(*t, o.sag);  // shows the focus on the previous-board arrow
    // The first press just made the focus visible; this one moves it to the next-board arrow,
    // which the confirm key then presses.
    Tus(*t, o.sag);
    Tus(*t, o.sec);
    ASSERT_EQ(servis.boardCalls.size(), 2u);
    EXPECT_EQ(servis.boardCalls[1].level, 1);

    // Back to the overall board, which asks for a sign-in: the focus goes to it.
    servis.signedIn = false;
    servis.authenticateSucceeds = true;
    // Moves the focus from the next-board arrow to the previous-board one. From level 1 that leads
    // to the overall board.
    Tus(*t, o.sag == cp::Key::Right ? cp::Key::Left : cp::Key::PadLeft);
    Tus(*t, o.sec);
    t->Step();
    ASSERT_EQ(Tablo(*t).durum(), LiderlikTablosu::Durum::Girissiz);
    ASSERT_EQ(servis.boardCalls.back().level, 0);
    // Stops the test before the pointer is used if nothing has the focus.
    ASSERT_NE((*t)->ui().Focused(), nullptr);
    EXPECT_EQ((*t)->ui().Focused()->sceneObject().name(), "B_Liderlik_giris");
    // The press and release take two frames and the step below a third, enough for the sign-in to
    // be answered and then the board.
    Tus(*t, o.sec);
    t->Step();
    EXPECT_EQ(Tablo(*t).durum(), LiderlikTablosu::Durum::Liste);
  }
}

// Every text of every state, in both languages, is there and is that language's.
TEST_F(LiderlikTest, EveryStateHasItsTextInBothLanguages) {
  // Both lists are filled by the same calls in the same order, so equal indexes hold the same text
  // in the two languages.
  std::vector<std::string> tr, en;
  for (const char* dil : {"turkce", "english"}) {
    SCOPED_TRACE(dil);
    auto& servis = platform_.services();
    // Puts the fake back to its starting state, dropping the status, board and sign-in left by the
    // first language.
    servis = cptest::FakeGameServices{};
    servis.authenticateSucceeds = false;
    auto t = Menu(dil);
    LiderlikTablosu& tablo = Tablo(*t);
    std::vector<std::string>& metinler = std::string(dil) == "turkce" ? tr : en;
    // Collects the shown text of each label given. An empty one fails the test but is still added,
    // so the two lists keep their places in line.
    auto topla = [&](const char* ne, std::initializer_list<cp::LabelBase*> etiketler) {
      for (cp::LabelBase* l : etiketler) {
        const std::string m = Metin(l);
        EXPECT_FALSE(m.empty()) << ne;
        metinler.push_back(m);
      }
    };
    ASSERT_TRUE((*t)->ui().PressButton("B_Liderlik"));
    // Read before the first step, while the load has no answer yet.
    topla("loading", {tablo.T_durum, tablo.T_secim});
    t->Step();
    t->Step();  // the button's caption is set when it starts, before it is first drawn
    topla("signed out", {tablo.T_durum, tablo.b_giris->sceneObject().FindChild("Yazi")->GetComponent<cp::LabelBase>()});
    // The panel's methods are called directly from here on; the buttons that lead to them are
    // tested above.
    tablo.GirisYap();
    topla("signing in", {tablo.T_durum});
    t->Step();
    topla("declined", {tablo.T_durum});
    servis.signedIn = true;
    // Moves from the overall board to level 1, so the empty text of a level is read first and the
    // overall one after going back.
    tablo.Sonraki();
    t->Step();
    topla("a level's board, empty", {tablo.T_durum, tablo.T_secim});
    tablo.Onceki();
    t->Step();
    topla("the overall board, empty", {tablo.T_durum});
    servis.boardStatus = ServiceStatus::InternalError;
    tablo.Sonraki();
    t->Step();
    // The retry button has just appeared, and like the sign-in button it needs one more step
    // before its caption is set.
    t->Step();
    topla("error", {tablo.T_durum, tablo.b_tekrar->sceneObject().FindChild("Yazi")->GetComponent<cp::LabelBase>()});
    servis.boardStatus.reset();
    servis.board = Tahta(true);
    // Loads the selected board again, which is still level 1, now with rows. The hits heading is
    // read here and not for the overall board, which has no such column.
    tablo.Yenile();
    t->Step();
    topla("a level's rows", {tablo.T_degerBasligi, tablo.T_carpmaBasligi, tablo.T_siran});
    for (const char* ad : {"T_liderlik_sira", "T_liderlik_oyuncu"})
      topla(ad, {(*t)->Find(ad)->GetComponent<cp::LabelBase>()});
    // The player is tenth and stands among the neighbours, not in the first five. Without the
    // neighbours the rank line changes to its other text.
    servis.board.around.clear();
    tablo.Onceki();
    t->Step();
    topla("overall rows, not on them", {tablo.T_degerBasligi, tablo.T_siran});
  }
  // The sizes must agree before the lists are compared by index.
  ASSERT_EQ(tr.size(), en.size());
  // A text that is the same in both languages counts as not translated, so captions collected
  // above have to differ.
  for (std::size_t i = 0; i < tr.size(); ++i) EXPECT_NE(tr[i], en[i]) << "not translated: " << tr[i];
}

// The real local services under the scene: signed out, signed in from the panel, and the
// player's trophies and level time as the services keep them.
TEST_F(LiderlikTest, TheLocalServicesSignedOutThenSignedInShowThePlayersRows) {
  // Shared by both service objects one after the other: what the first one records is what the
  // second one finds. Declared first, so it is still there when the services close.
  cptest::ScratchDir dir;
  {
    // Another player on this machine, already on both boards.
    cp::LocalGameServices::Options o;
    o.playerName = "Ayşe";
    cp::LocalGameServices a(dir.str(), o);
    a.Authenticate(nullptr);
    // The sign-in is answered when the services are pumped, so this comes before the reports that
    // need a signed-in player.
    a.Pump();
    a.ReportScore(900, cptest::TestSettings().gpgs.leaderboard_usta_ofrler, nullptr);
    a.ReportLevelResult(1, 1, 15.5, 0);
  }
  cp::LocalGameServices::Options o;
  o.playerName = "Oyuncu";
  o.overallBoard = cptest::TestSettings().gpgs.leaderboard_usta_ofrler;
  auto yerel = std::make_unique<cp::LocalGameServices>(dir.str(), o);
  // Taken before the ownership is moved away. The object itself stays where it is, so the
  // reference holds while the scoped platform lives.
  cp::LocalGameServices& s = *yerel;
  cptest::ScopedPlatform gercek(std::move(yerel), nullptr);
  Gorevkutusu::Oynanangorev = 1;
  auto t = Menu();
  ASSERT_TRUE((*t)->ui().PressButton("B_Liderlik"));
  t->Step();
  // The other player's rows are on disk, but this player is not signed in yet and gets the sign-in
  // state instead of a list.
  EXPECT_EQ(Tablo(*t).durum(), LiderlikTablosu::Durum::Girissiz);
  EXPECT_EQ(s.pendingLeaderboardScreen(), "");
  ASSERT_TRUE((*t)->ui().PressButton("B_Liderlik_giris"));
  // The first step completes the sign-in and asks for the board; the second brings the rows.
  t->Step();
  t->Step();
  EXPECT_TRUE(s.IsAuthenticated());
  // Signing in alone adds no row for the player: a score has to be reported first.
  EXPECT_EQ(Satirlar(*t), (std::vector<std::string>{"1.|Ayşe|900|"}));
  EXPECT_EQ(cptest::LabelText(t->engine(), "T_liderlik_siran"), "Bu tabloda henüz yerin yok.");

  // What a win reports.
  s.ReportScore(1200, o.overallBoard, nullptr);
  s.ReportLevelResult(1, 1, 12.25, 1);
  // Closing and opening the panel makes it load again, so the new results come into view.
  ASSERT_TRUE((*t)->ui().PressButton("B_Liderlik_geri"));
  t->Step();
  ASSERT_TRUE((*t)->ui().PressButton("B_Liderlik"));
  t->Step();
  // The higher score ranks first: 1200 before 900.
  EXPECT_EQ(Satirlar(*t), (std::vector<std::string>{"1.|Oyuncu|1200| *", "2.|Ayşe|900|"}));
  EXPECT_EQ(cptest::LabelText(t->engine(), "T_liderlik_siran"), "Sıran: 1");
  ASSERT_TRUE((*t)->ui().PressButton("B_Liderlik_sonraki"));
  t->Step();
  // On a level the shorter time ranks first: 12.25 seconds with one hit stand above 15.5 seconds
  // with none.
  EXPECT_EQ(Satirlar(*t), (std::vector<std::string>{"1.|Oyuncu|00:12|1 *", "2.|Ayşe|00:15|0"}));
}

}  // namespace
