/*
 * Fills the menu's totals at start and may then move the view to the rating prompt. The component
 * moves its own transform, one axis at a time, to change the panel in view. Home is exactly (0,
 * 0): both answers to the prompt return there, and CikisSor asks its question only there.
 */
#include "menus/Menu_sistematik.h"

#include "common/OyunAyarlari.h"
#include "persistence/KayitAnahtarlari.h"
#include "persistence/KayitDegerleri.h"
#include "persistence/Myprefs.h"
#include "platform/application.h"
#include "platform/input.h"
#include "platform/services.h"

void Menu_sistematik::OnStart() {
  ToplamlariGoster();
  PuanlamaArayuzu();
}

void Menu_sistematik::ToplamlariGoster() {
  if (T_toplamyildiz) T_toplamyildiz->SetText(std::to_string(kayit::Toplam(kayit::kTumYildiz)));
  if (T_kupa) T_kupa->SetText(std::to_string(kayit::Toplam(kayit::kKupa)));
}

void Menu_sistematik::CikisSor() {
  const cp::Vec3 p = sceneObject().transform().position();
  if (p.x != 0.f || p.y != 0.f || !arayuz_cikis) return;
  arayuz_cikis->SetActive(true);
}

void Menu_sistematik::Cik() {
  engine().log().Info("menu: quitting the game");
  engine().app().Quit();
}

void Menu_sistematik::CikisIptal() {
  if (arayuz_cikis) arayuz_cikis->SetActive(false);
}

void Menu_sistematik::PuanlamaArayuzu() {
  int durum = kayit::Durum(1, 3);
  if (durum < kayit::kDurumBirYildiz || durum > kayit::kDurumUcYildiz) return;
  int r = engine().app().RandomRange(1, 100);
  int puanlama = Myprefs::GetInt(kayit::kPuanlama);
  // A draw of 1 to 39 shows the prompt; a stored 1, written by Puanla_asla, keeps it away for
  // good.
  if (r < 40 && puanlama != 1) {
    KameraKonum_X(kPuanlamaX);
    KameraKonum_Y(kPuanlamaY);
  }
}

void Menu_sistematik::Puanla_asla() {
  Myprefs::SetInt(kayit::kPuanlama, 1);
  KameraKonum_X(0.f);
  KameraKonum_Y(0.f);
}

void Menu_sistematik::Puanla_oyver() {
  // kPuanlama is not written here, so the prompt can come up again on a later start.
  engine().app().OpenURL(OyunAyarlari::Al(engine()).storePageUrl);
  KameraKonum_X(0.f);
  KameraKonum_Y(0.f);
}

void Menu_sistematik::LeaderboardShow() {
  // Without a services object the button does nothing.
  if (!engine().services()) return;
  engine().services()->ShowLeaderboard(OyunAyarlari::Al(engine()).gpgs.leaderboard_usta_ofrler);
}

void Menu_sistematik::SahneDegistir(const std::string& sahne) {
  // The name is checked before loading, so an unknown scene leaves the player on the menu.
  if (!engine().HasScene(sahne)) {
    engine().log().Warning("SahneDegistir: no scene named \"" + sahne + "\"; staying here");
    return;
  }
  engine().LoadScene(sahne);
}

void Menu_sistematik::KameraKonum_X(float x) {
  cp::Vec3 p = transform().position();
  p.x = x;
  transform().SetPosition(p);
}

void Menu_sistematik::KameraKonum_Y(float y) {
  cp::Vec3 p = transform().position();
  p.y = y;
  transform().SetPosition(p);
}
