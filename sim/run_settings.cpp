/*
 * Parse and Load differ only in where the JSON comes from; both go through Read.
 */
#include "sim/run_settings.h"

namespace cp {

namespace {

RunSettings Read(SettingsFile file) {
  RunSettings s;
  s.game = OyunAyarlari::Oku(file);
  s.ads = LocalAds::OptionsFrom(file);
  // Must follow both readers, or fields still unread would be refused.
  file.Finish();
  return s;
}

}  // namespace

RunSettings RunSettings::Parse(const std::string& jsonText, const std::string& pathForMessages) {
  return Read(SettingsFile::Parse(jsonText, pathForMessages));
}

RunSettings RunSettings::Load(const std::string& path) { return Read(SettingsFile::Load(path)); }

}  // namespace cp
