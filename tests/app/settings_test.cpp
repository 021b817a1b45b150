// assets/settings.json: every field required and checked; errors name file and field.
#include "sim/run_settings.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "persistence/temp_dir.h"

namespace {

using nlohmann::json;

// Checks that cp::RunSettings reads a complete settings document into its fields and refuses
// faulty ones with a SettingsError that starts with the file's name. Good() is the shared
// baseline: tests change a fresh copy of it, so a refusal comes from that change and not from the
// rest of the document. Parse takes the text and a name for its messages, while Load takes a path,
// so the cases about files on disk go through Load.
json Good() {
  // Both stored forms are 19 bytes long: the password has 19 ASCII characters, the salt 17 and a
  // "ğ", which takes two bytes in UTF-8. A load delay of 0 is valid, though a clip length of 0 is
  // refused below.
  return json::parse(R"({
    "prefsPassword": "abcdefghij012345678",
    "prefsSalt": "abcdefghij0123456ğ",
    "adAppId": "app", "adRewardedUnitId": "unit", "adLoadsFail": true,
    "adLoadDelaySeconds": 0, "adVideoSeconds": 4.5,
    "leaderboardUstaOfrler": "lb", "eventOynananBlm": "e1", "eventBaarlPark": "e2", "eventBaarszPark": "e3",
    "privacyPolicyUrl": "https://example.com/p", "storePageUrl": "https://example.com/s"})");
}

TEST(Settings, GameFileLoadsAndHasTheStoredForms) {
  const std::string path = CP_SOURCE_ASSETS "/settings.json";
  cp::RunSettings s = cp::RunSettings::Load(path);
  // size() counts bytes, so the salt gives 19 with only 18 characters. Only the lengths are pinned
  // here, but the ad timings below are pinned by value and must change together with the file.
  EXPECT_EQ(s.game.prefsPassword.size(), 19u);
  EXPECT_EQ(s.game.prefsSalt.size(), 19u);
  EXPECT_FALSE(s.ads.loadsFail);
  EXPECT_EQ(s.ads.loadDelaySeconds, 2.0);
  EXPECT_EQ(s.ads.videoSeconds, 5.0);
}

TEST(Settings, ParsesEveryField) {
  cp::RunSettings s = cp::RunSettings::Parse(Good().dump(), "x.json");
  EXPECT_EQ(s.game.prefsPassword, "abcdefghij012345678");
  EXPECT_EQ(s.game.prefsSalt, "abcdefghij0123456ğ");
  EXPECT_EQ(s.game.adAppId, "app");
  EXPECT_EQ(s.game.adRewardedUnitId, "unit");
  EXPECT_TRUE(s.ads.loadsFail);
  EXPECT_EQ(s.ads.loadDelaySeconds, 0.0);
  EXPECT_EQ(s.ads.videoSeconds, 4.5);
  EXPECT_EQ(s.game.gpgs.leaderboard_usta_ofrler, "lb");
  EXPECT_EQ(s.game.gpgs.event_oynanan_blm, "e1");
  EXPECT_EQ(s.game.gpgs.event_baarl_park, "e2");
  EXPECT_EQ(s.game.gpgs.event_baarsz_park, "e3");
  EXPECT_EQ(s.game.privacyPolicyUrl, "https://example.com/p");
  EXPECT_EQ(s.game.storePageUrl, "https://example.com/s");
}

TEST(Settings, ErrorsNameTheFileAndTheField) {
  struct Case {
    const char* field;
    json value;  // null: the field is removed
  };
  // The salt strings are all 19 bytes, so they have to be refused for their content and not their
  // length: 15 + 2 + 2 with two letters, for example, or 16 + 3 with "€". The password ending in
  // "ş" is 19 characters but 20 bytes, so counting characters would let its length pass.
  const Case cases[] = {
      {"prefsPassword", nullptr},
      {"prefsPassword", 1234},
      {"prefsPassword", "abcdefghij01234567"},    // 18
      {"prefsPassword", "abcdefghij0123456789"},  // 20
      {"prefsPassword", "Abcdefghij012345678"},   // upper case
      {"prefsPassword", "abcdefghij01234567ş"},   // 20 bytes, non-ASCII
      {"prefsPassword", "abcdefghij0123456_8"},
      {"prefsSalt", nullptr},
      {"prefsSalt", "abcdefghij012345678"},   // 19 ASCII bytes, no two-byte letter
      {"prefsSalt", "abcdefghij01234şğ"},     // two two-byte letters
      {"prefsSalt", "abcdefghij0123456§"},    // two bytes but not a letter
      {"prefsSalt", "abcdefghij0123456Ş"},    // upper case
      {"prefsSalt", "abcdefghij012345€"},     // a three-byte character
      {"prefsSalt", "abcdefghij012345 ğ"},
      {"prefsSalt", json::array()},
      {"adAppId", nullptr},
      {"adAppId", ""},
      {"adRewardedUnitId", 5},
      {"adLoadsFail", "false"},
      {"adLoadsFail", 0},
      {"adLoadDelaySeconds", "2"},
      {"adLoadDelaySeconds", -1},
      {"adVideoSeconds", 0},
      {"adVideoSeconds", nullptr},
      {"adVideoSeconds", 1e300},  // a clip that never ends
      {"adVideoSeconds", 121},
      {"adLoadDelaySeconds", 61},
      {"leaderboardUstaOfrler", nullptr},
      {"eventOynananBlm", false},
      {"eventBaarlPark", nullptr},
      {"eventBaarszPark", ""},
      {"privacyPolicyUrl", "http://example.com/p"},
      {"storePageUrl", "example.com"},
      {"storePageUrl", nullptr},
      {"prefSalt", "abcdefghij0123456ğ"},  // unknown (misspelt) field
  };
  for (const Case& c : cases) {
    json doc = Good();
    // Null marks removal, so this table cannot put a literal null into the document. Assignment
    // replaces a field or adds one that Good() lacks, as with "prefSalt", where the real field
    // stays in place and only the extra name is wrong.
    if (c.value.is_null()) doc.erase(c.field);
    else doc[c.field] = c.value;
    // Several cases share a field name, so the whole document is shown to tell which one failed.
    SCOPED_TRACE(doc.dump());
    try {
      cp::RunSettings::Parse(doc.dump(), "assets/settings.json");
      // Reached only if nothing was thrown. It does not end the test, so the remaining cases still
      // run.
      ADD_FAILURE() << "accepted";
    } catch (const cp::SettingsError& e) {
      const std::string what = e.what();
      // Searching backwards from position 0 can match only at the start, which makes this a prefix
      // check.
      EXPECT_EQ(what.rfind("assets/settings.json: ", 0), 0u) << what;
      EXPECT_NE(what.find(std::string("field \"") + c.field + "\""), std::string::npos) << what;
    }
  }
}

// A misspelt name leaves the real field missing too; the misspelling is what the
// maintainer has to see, so the unknown name is reported first.
TEST(Settings, AMisspeltNameIsReportedRatherThanTheFieldItLeavesMissing) {
  json doc = Good();
  doc.erase("adVideoSeconds");
  doc["adVideoSecond"] = 5;
  try {
    cp::RunSettings::Parse(doc.dump(), "s.json");
    ADD_FAILURE() << "accepted";
  } catch (const cp::SettingsError& e) {
    EXPECT_STREQ(e.what(), "s.json: field \"adVideoSecond\": unknown field");
  }
  // With the names right, the first problem in the file's reading order is the one told.
  doc = Good();
  // Two faults at once, on a fresh document because the unknown name above would be reported
  // before either.
  doc["prefsPassword"] = 7;
  doc["storePageUrl"] = "ftp://x";
  try {
    cp::RunSettings::Parse(doc.dump(), "s.json");
    ADD_FAILURE() << "accepted";
  } catch (const cp::SettingsError& e) {
    EXPECT_STREQ(e.what(), "s.json: field \"prefsPassword\": expected a string");
  }
}

TEST(Settings, UnreadableOrMalformedFileNamesTheFile) {
  cp::test::TempDir dir;
  const std::string missing = dir / "yok.json";
  const std::string broken = dir / "bozuk.json";
  const std::string array = dir / "dizi.json";
  // Broken text ends after a comma with its brace still open; the array below is valid JSON but
  // not an object. The "missing" path is never written.
  cp::test::WriteFile(broken, R"({"prefsPassword": "abc",)");
  cp::test::WriteFile(array, "[1, 2]");
  // A number no double holds: refused with its place, not thrown past the reader.
  const std::string huge = dir / "buyuk.json";
  // The overflow has to be edited in as text, since a json double cannot carry 1e309. Indented
  // output puts a space after the colon, which the search relies on, and spreads the text over
  // lines.
  std::string text = Good().dump(1);
  // The key with its quotes, colon and space is 18 characters, so this lands on the first digit of
  // 4.5. The value runs to the next comma, which is there because json sorts its keys and others
  // follow this one.
  const auto at = text.find("\"adVideoSeconds\": ") + 18;
  text.replace(at, text.find(',', at) - at, "1e309");
  cp::test::WriteFile(huge, text);
  try {
    cp::RunSettings::Load(huge);
    ADD_FAILURE() << "1e309 accepted";
  } catch (const cp::SettingsError& e) {
    // The library reports this overflow as out_of_range, not as a parse_error, so a reader that
    // caught only the latter would let it escape as something other than SettingsError.
    EXPECT_NE(std::string(e.what()).find(": line "), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("number overflow parsing '1e309'"), std::string::npos) << e.what();
  }
  for (const std::string& path : {missing, broken, array, huge}) {
    try {
      cp::RunSettings::Load(path);
      ADD_FAILURE() << path << " accepted";
    } catch (const cp::SettingsError& e) {
      // The prefix is the full path as given to Load, also for the file that does not exist.
      EXPECT_EQ(std::string(e.what()).rfind(path + ": ", 0), 0u) << e.what();
    }
  }
}

}  // namespace
