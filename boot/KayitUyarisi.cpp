/*
 * Picks one message out of the store's state and the game services' notices and shows it on a
 * band. OnFrame retries an unfinished save once its interval is up, then calls Guncelle, which
 * asks Metin for the text and switches the band on or off. What the player has tapped away sits in
 * one static record shared by all instances, so it outlives a scene: Kapat writes it and Metin
 * reads it.
 */
#include "boot/KayitUyarisi.h"

#include "boot/Dil.h"
#include "persistence/Myprefs.h"
#include "platform/render.h"
#include "platform/services.h"

namespace {

// Notices the player has tapped away in this run.
struct Okunan {
  // A count, not a flag: with 1 read and 2 in the store's list, the second repair is still news.
  std::size_t onarim = 0;  // repairs
  bool servis = false;
};

Okunan& Okundu() {
  static Okunan o;
  return o;
}

// The language file's text, or the English one while no file is loaded (the boot
// screen may need it before the file has been read).
std::string Yazi(const char* anahtar, const char* ingilizce) {
  // A look-up clears the tables' readiness flag, which the boot loader waits for: the
  // notice reads its text without taking that from the loader.
  const bool hazir = Dil::Hazir;
  std::string t = Dil::Al(anahtar);
  Dil::Hazir = hazir;
  // Al gives an empty text both when no file is held and when the key is absent, so a missing
  // entry falls back to English too.
  return t.empty() ? ingilizce : t;
}

// Fills the first place holder only and takes it to be three characters long, as "{0}" is. A text
// without it stays as it was.
void Yerlestir(std::string& t, const char* yer, const std::string& deger) {
  if (auto at = t.find(yer); at != std::string::npos) t.replace(at, 3, deger);
}

// Why the server did not take a drive or a backup, in the player's words.
std::string Neden(const cp::ServiceNotice& b) {
  struct Bilinen {
    const char* kod;
    const char* anahtar;
    const char* ingilizce;
  };
  static const Bilinen bilinen[] = {
      {"time_mismatch", "sunucu_time_mismatch", "its replay parked at another time."},
      {"stars_mismatch", "sunucu_stars_mismatch", "its replay parked with other stars."},
      {"not_parked", "sunucu_not_parked", "its replay did not park."},
      {"other_level", "sunucu_other_level", "it does not play that level."},
      {"trophies_mismatch", "sunucu_trophies_mismatch", "it cannot earn the trophies it claims."},
      {"catalogue_version", "sunucu_surum", "the server plays another version of the game."},
      {"game_version", "sunucu_surum", "the server plays another version of the game."},
      {"drive_too_long", "sunucu_drive_too_long", "the drive is longer than the server replays."},
      {"drive_reused", "sunucu_drive_reused", "the same drive was sent before."},
  };
  for (const Bilinen& k : bilinen)
    if (b.code == k.kod) return Yazi(k.anahtar, k.ingilizce);
  // A code outside the table goes into the general sentence: "abc" reads "it was refused (abc)."
  // and an empty code shows as "?".
  std::string t = Yazi("sunucu_diger", "it was refused ({0}).");
  Yerlestir(t, "{0}", b.code.empty() ? std::string("?") : b.code);
  return t;
}

std::string SunucuMetni(const cp::ServiceNotice& b) {
  if (b.what == "save" && (b.code == "kept_aside" || b.code == "conflict"))
    return Yazi("sunucu_yedek_yanda",
                "The cloud holds a backup with as much play time or more; yours is kept beside it.\nTap to close.");
  std::string t = b.what == "score" ? Yazi("sunucu_surus_reddi", "The server did not count your drive on level {0}: {1}\nTap to close.")
                                    : Yazi("sunucu_yedek_reddi", "The server did not keep your backup: {1}\nTap to close.");
  // Mission 2, level 5 reads "2-5"; the backup's English text has no {0} and passes unchanged. The
  // reason goes in second, so nothing inside it is taken for {0}.
  Yerlestir(t, "{0}", std::to_string(b.mission) + "-" + std::to_string(b.level));
  Yerlestir(t, "{1}", Neden(b));
  return t;
}

}  // namespace

std::string KayitUyarisi::Metin(const cp::PrefStoreStatus& durum, const std::string& servisNotu,
                                const std::vector<cp::ServiceNotice>& bildirimler) {
  // The order of the tests sets what wins: a pending save hides repairs, repairs hide the
  // services' note, and that hides the server's notices.
  if (durum.pending > 0) {
    switch (durum.problem) {
      case cp::PrefSaveProblem::DiskFull:
        return Yazi("kayit_disk_dolu",
                    "Progress cannot be saved: the disk is full.\nIt is kept for now and saved as soon as there is room.");
      case cp::PrefSaveProblem::Locked:
        return Yazi("kayit_kilitli",
                    "Progress cannot be saved: another program is using the save file.\nIt is kept for now and "
                    "saved as soon as the file is free.");
      default:
        return Yazi("kayit_yazilamiyor",
                    "Progress cannot be saved: the save file cannot be written.\nIt is kept for now and saved as "
                    "soon as writing works again.");
    }
  }
  const Okunan& o = Okundu();
  if (durum.repairs.size() > o.onarim) {
    const cp::PrefRepair& r = durum.repairs.back();
    if (r.rowsSaved == 0)
      return Yazi("kayit_sifirlandi",
                  "The save file was damaged and could not be read: a new record was started.\nThe damaged "
                  "file is kept beside it. Tap to close.");
    std::string t = Yazi("kayit_onarildi",
                         "The save file was damaged and has been repaired: {0} entries were recovered.\nThe damaged "
                         "file is kept beside it. Tap to close.");
    if (auto at = t.find("{0}"); at != std::string::npos) t.replace(at, 3, std::to_string(r.rowsSaved));
    return t;
  }
  if (!servisNotu.empty() && !o.servis)
    return Yazi("servis_sifirlandi",
                "The game services' file was damaged and was started afresh.\nYour progress is not affected. "
                "Tap to close.");
  if (!bildirimler.empty()) return SunucuMetni(bildirimler.back());
  return {};
}

void KayitUyarisi::Sifirla() { Okundu() = Okunan{}; }

void KayitUyarisi::OnStart() {
  sonDeneme_ = engine().time();
  Guncelle();
}

void KayitUyarisi::OnFrame() {
  if (Myprefs::Durum().pending > 0) {
    // The time of the try is set before Save, so a failing save waits a full interval instead of
    // running each frame. The 1e-9 lets a difference rounded to just under the interval, say
    // 1.9999999999 for 2, still count.
    if (engine().time() - sonDeneme_ + 1e-9 >= yenidenDeneme) {
      sonDeneme_ = engine().time();
      Myprefs::Save();
    }
  } else {
    sonDeneme_ = engine().time();
  }
  Guncelle();
}

void KayitUyarisi::Kapat() {
  const cp::PrefStoreStatus durum = Myprefs::Durum();
  if (durum.pending > 0) return;  // a save problem is not the player's to dismiss
  // What the band showed is read; the server's notices wait behind the notes about files.
  const bool dosyaNotu = durum.repairs.size() > Okundu().onarim || (!ServisNotu().empty() && !Okundu().servis);
  // The read marks change from here on, which is why dosyaNotu is worked out first. With a repair
  // and a server notice both waiting, the first tap marks the repair and the second dismisses the
  // notice.
  Okundu().onarim = durum.repairs.size();
  if (!ServisNotu().empty()) Okundu().servis = true;
  if (!dosyaNotu && engine().services()) engine().services()->DismissNotices();
  Guncelle();
}

void KayitUyarisi::Guncelle() {
  const cp::PrefStoreStatus durum = Myprefs::Durum();
  std::string metin = Metin(durum, ServisNotu(),
                            engine().services() ? engine().services()->notices() : std::vector<cp::ServiceNotice>{});
  if (tekParagraf)
    for (char& c : metin)
      if (c == '\n') c = ' ';
  // A save problem cannot be tapped away; the controls under it keep working.
  if (zemin) zemin->raycastTarget = durum.pending == 0;
  if (T_uyari && T_uyari->text != metin) T_uyari->SetText(metin);
  // Equal values mean the band is in the wrong state: active (true) with an empty text (true) is
  // switched off, inactive with a text is switched on.
  if (arayuz && arayuz->activeSelf() == metin.empty()) arayuz->SetActive(!metin.empty());
}
