#pragma once
// The cloud backup panel: signs the player in, shows the signed-in or signed-out panel,
// writes the backup text to the cloud saved game "tarnveliksave" and reads it back.
//
// The backup text starts with the trophy total and the status and best time of levels
// 1 and 2 of mission 1, then a fixed segment, exactly where older readers look for
// them:  kupa:1_1_<status>_<time>:1_2_<status>_<time>:1_3_0_500
// (segments split at ":", fields at "_"). Every other level of both missions follows
// in the same form, <mission>_<level>_<status>_<time>, so a restore brings the whole
// record back; the fixed segment is never restored.
//
// "Yedekle" commits the backup text built from the record at that moment. A completed
// read shows the text read and restores it into the record without ever lowering
// progress: trophies the higher of the two, a level status never lowered, a best time
// the lower one that is not zero; star totals follow the statuses, and a level with
// stars opens the next one. A level the backup shows open but not won opens only when
// the level before it is won: a backup of a fresh install writes 0 for every level it
// never saw. A text that is not a backup restores nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "persistence/KayitAnahtarlari.h"
#include "platform/scene.h"
#include "platform/services.h"
#include "platform/ui.h"

class DriveSave : public cp::Component {
 public:
  cp::SceneObject* arayuz_offline = nullptr;  // shown while signed out
  cp::SceneObject* arayuz_online = nullptr;   // shown while signed in
  cp::LabelBase* T_okunan = nullptr;          // the text read from the cloud
  // The levels the backup text carries: the level catalogue's, set by the scene.
  std::vector<kayit::BolumNo> bolumler;
  // Called after a restore changed the record, so the screens can show it at once.
  std::function<void()> kayitYenilendi;

  static constexpr const char* kKayitAdi = "tarnveliksave";
  static constexpr const char* kAciklama = "kaydediliyor";

  void OnStart() override { Ayikla(); }

  // Builds the backup text from the record.
  void YedekOlustur();
  // Builds the backup text and logs the fields it carries.
  void Ayikla();
  // Field `istenilenbilgi` of segment `segment`, fields split at "_" (empty ones dropped).
  static std::string BolumBilgisiAl(const std::vector<std::string>& data, int segment, int istenilenbilgi);
  std::string Kaydedilen() const { return kaydedilecekveri; }

  void GirisYap();
  void ArayuzuAc();
  void Yedekle();
  void YedektenYukle();
  void OpenSave(bool saving);
  void SavedGameOpen(cp::ServiceStatus status, const cp::SavedGameMetadata& metadata);
  void SaveUpdate(cp::ServiceStatus status, const cp::SavedGameMetadata& metadata);
  void SaveRead(cp::ServiceStatus status, const std::vector<std::uint8_t>& bytes);

  // Restores a backup text into the record, never lowering progress. False (and
  // nothing written) when the text is not a backup.
  static bool GeriYukle(const std::string& metin);

  const std::string& yedekMetni() const { return data; }
  const std::string& okunan() const { return okunanveri; }

  // Text splitting and the ASCII forms of the saved game's bytes.
  static std::vector<std::string> Bol(const std::string& metin, char ayirici);
  static std::vector<std::uint8_t> AsciiBaytlar(const std::string& utf8);
  static std::string AsciiMetin(const std::vector<std::uint8_t>& baytlar);

 private:
  bool Girisli() const;
  // Lives as long as this component: callbacks from the platform that arrive after
  // the scene is gone find it expired and do nothing.
  std::shared_ptr<bool> canli_ = std::make_shared<bool>(true);

  std::string kaydedilecekveri = "merhaba bulut";
  std::string okunanveri;
  bool isSaving = false;
  std::string data;
};
