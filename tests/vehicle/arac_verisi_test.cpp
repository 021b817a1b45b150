// The police car's data file: the shipped one reads and hands every piece the car's
// systems need; a broken one is refused with the file and the field.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "support/test_engine.h"
#include "vehicle/AracVerisi.h"
#include "vehicle/PolisArabasi.h"

namespace {

// Checks the police car's data from both ends: what a car built from the shipped data holds, and
// how the parser treats damaged copies of it. The first test builds the car in a test engine and
// compares its handles and wheel geometry with the parsed data, so the expected sizes follow the
// data rather than fixed numbers. The second passes the shipped JSON through one edit per case,
// hands the text to the parser and matches the error it throws. Cases share nothing, since each
// starts from a fresh parse.
TEST(AracVerisi, TheShippedCarGivesEveryHandleItsPiece) {
  const AracVerisi& v = AracVerisi::Polis();
  EXPECT_FALSE(v.parcalar.empty());
  cptest::TestEngine te;
  const PolisArabasi a = PolisArabasi::Kur(te.engine(), "polis", cp::Vec3(0.f), 0.f);
  for (auto* p : {a.lamba.far_arka_sol, a.lamba.far_arka_sag, a.lamba.sinyal_arka_sol, a.lamba.sinyal_arka_sag,
                  a.lamba.stop_sol, a.lamba.stop_sag, a.lamba.stop_ust, a.lamba.far_on_sag1, a.lamba.far_on_sag2,
                  a.lamba.far_on_sol1, a.lamba.far_on_sol2, a.lamba.sinyal_on_sag, a.lamba.sinyal_on_sol,
                  a.cakar.obj_onsol, a.cakar.obj_onsag, a.cakar.obj_arkasol, a.cakar.obj_arkasag,
                  a.cakar.obj_yancakar_sol, a.cakar.obj_yancakar_sag})
    EXPECT_NE(p, nullptr);
  // These stop the test on null, unlike the lenses above, because the light types are read through
  // two of the pointers below.
  for (auto* l : {a.lamba.light_onsag, a.lamba.light_onsol, a.cakar.onsol, a.cakar.onsag, a.cakar.arkasol,
                  a.cakar.arkasag})
    ASSERT_NE(l, nullptr);
  EXPECT_EQ(a.lamba.light_onsol->type, cp::Light::Type::Spot);
  EXPECT_EQ(a.cakar.onsol->type, cp::Light::Type::Point);
  // The loop takes the address of each handle, so the null check is on what it points to.
  for (const auto* m : {&a.lamba.kirmizi, &a.lamba.sari, &a.lamba.beyaz, &a.lamba.acikbeyaz, &a.cakar.mavi, &a.cakar.beyaz})
    EXPECT_NE(*m, nullptr);
  for (auto* s : {a.ses_mars, a.ses_bekleme, a.ses_korna, a.ses_teksiren, a.ses_siren1, a.ses_siren2, a.ses_siren3})
    ASSERT_NE(s, nullptr);
  EXPECT_TRUE(a.ses_siren1->loop);
  EXPECT_FALSE(a.ses_mars->loop);
  for (std::size_t i = 0; i < 4; ++i) {
    ASSERT_NE(a.tekerler[i], nullptr);
    ASSERT_NE(a.modeller[i], nullptr);
    EXPECT_FLOAT_EQ(a.tekerler[i]->radius, v.teker.yaricap);
  }
  // The wheels rest at half travel with their centres one radius above the ground.
  EXPECT_FLOAT_EQ(a.tekerler[0]->transform().localPosition().y, v.teker.yaricap + v.teker.suspansiyon / 2);
  // Wheel 0 sits on the negative x side, half the track from the middle; wheel 3 sits behind it,
  // half the wheelbase along negative z.
  EXPECT_FLOAT_EQ(a.tekerler[0]->transform().localPosition().x, -v.teker.iz / 2);
  EXPECT_FLOAT_EQ(a.tekerler[3]->transform().localPosition().z, -v.teker.dingilArasi / 2);
  EXPECT_EQ(a.carpisma->size, v.govde.kutuBoyut);
}

// The shipped file with one change made to it.
std::string Degistir(const std::function<void(nlohmann::json&)>& f) {
  nlohmann::json j = nlohmann::json::parse(kPolisArabasiVerisi);
  f(j);
  return j.dump();
}

TEST(AracVerisi, ABrokenFileIsRefusedNamingTheField) {
  using nlohmann::json;
  // `says` is matched as a substring, so an entry may stop at the field name and leave the reason
  // open. The radius of 1e39 is a valid double but exceeds the largest float, about 3.4e38.
  struct Case {
    const char* what;
    std::function<void(json&)> change;
    const char* says;
  } cases[] = {
      {"a misspelt field", [](json& j) { j["govde"]["kutlee"] = 1; }, "field \"govde.kutlee\": unknown field"},
      {"a missing field", [](json& j) { j["teker"].erase("yay"); }, "field \"teker.yay\": missing"},
      {"a mass of nothing", [](json& j) { j["govde"]["kutle"] = 0; }, "field \"govde.kutle\": expected"},
      {"a wheel far too big", [](json& j) { j["teker"]["yaricap"] = 1e39; }, "field \"teker.yaricap\": expected"},
      {"a part of an unknown material", [](json& j) { j["parcalar"][2]["malzeme"] = "altin"; },
       "field \"parcalar[2].malzeme\": no material named \"altin\""},
      {"a part in no group", [](json& j) { j["parcalar"][0]["grup"] = "tavan"; }, "field \"parcalar[0].grup\""},
      {"a size of two numbers", [](json& j) { j["parcalar"][1]["boyut"] = json::array({1, 2}); },
       "field \"parcalar[1].boyut\": expected an array of 3 numbers"},
      {"a light of no kind", [](json& j) { j["isiklar"][0]["tur"] = "lazer"; }, "field \"isiklar[0].tur\""},
      {"three wheel names", [](json& j) { j["teker"]["modelAdlari"].erase(0); }, "field \"teker.modelAdlari\""},
  };
  for (const Case& c : cases) {
    try {
      // Reaching the next line means nothing was thrown, which fails the case but lets the
      // remaining ones run.
      AracVerisi::Coz(Degistir(c.change), "polis.json");
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const AracVerisiHatasi& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.what << ": " << e.what();
      // Searching backwards from position 0 can only match at the very start, so the file name
      // must lead the message.
      EXPECT_EQ(std::string(e.what()).rfind("polis.json: ", 0), 0u) << e.what();
    }
  }
  // Text that is not JSON and valid JSON with an array at its root must both surface as the same
  // exception type.
  EXPECT_THROW(AracVerisi::Coz("{ not json", "polis.json"), AracVerisiHatasi);
  EXPECT_THROW(AracVerisi::Coz("[]", "polis.json"), AracVerisiHatasi);
}

}  // namespace
