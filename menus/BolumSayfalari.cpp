#include "menus/BolumSayfalari.h"

#include <algorithm>
#include <string>

#include "persistence/KayitAnahtarlari.h"
#include "persistence/Myprefs.h"

namespace {

void Dugmeler(cp::SceneObject& o, bool acik) {
  for (cp::Button* b : o.GetComponents<cp::Button>()) b->SetInteractable(acik);
  for (cp::SceneObject* c : o.children()) Dugmeler(*c, acik);
}

}  // namespace

void BolumSayfalari::OnStart() {
  // The furthest level the player can start. A level box writes its first status when
  // it starts, which may be after this: until then level 1 is open and the rest locked.
  const int n = static_cast<int>(sayfalar.size()) * sayfaBasina;
  int enIleri = 1;
  for (int b = 1; b <= n; ++b) {
    const std::string k = kayit::BolumDurumu(gorevno, b);
    int durum = Myprefs::HasKey(k) ? Myprefs::GetInt(k) : (b == 1 ? kayit::kDurumAcik : kayit::kDurumKilitli);
    if (durum >= kayit::kDurumAcik && durum <= kayit::kDurumUcYildiz) enIleri = b;
  }
  SayfaGoster(SayfasiOf(enIleri));
}

void BolumSayfalari::SayfaGoster(int sayfa) {
  const int n = static_cast<int>(sayfalar.size());
  if (n == 0) return;
  sayfa_ = std::clamp(sayfa, 0, n - 1);
  for (int i = 0; i < n; ++i) {
    cp::SceneObject* s = sayfalar[static_cast<std::size_t>(i)];
    if (!s) continue;
    if (auto* r = s->GetComponent<cp::UIRect>()) r->anchoredPosition.x = i == sayfa_ ? 0.f : kUzak;
    Dugmeler(*s, i == sayfa_);
  }
  if (b_geri) b_geri->SetInteractable(sayfa_ > 0);
  if (b_ileri) b_ileri->SetInteractable(sayfa_ < n - 1);
  if (T_sayfa) T_sayfa->SetText(std::to_string(sayfa_ + 1) + " / " + std::to_string(n));
}
