/*
 * Keeps three things in step: the engine's live bindings, the stored key lists and the captions on
 * the panel. KayitliTuslariUygula rebuilds the bindings from the defaults and the store. On the
 * panel, Dinle opens a wait for one row; OnFrame takes the first fitting press, rebinds, lets
 * Kaydet store the differences and has Goster rewrite the captions. dinlenen_ holds the waiting
 * row, or -1 when there is none.
 */
#include "boot/MenuTuslar.h"

#include "boot/Dil.h"
#include "persistence/KayitAnahtarlari.h"
#include "persistence/Myprefs.h"
#include "platform/application.h"

namespace {

// KayitliTuslariUygula splits this text at the commas again, so a key's name must not hold one. An
// empty list gives an empty text.
std::string Birlestir(const std::vector<cp::Key>& tuslar) {
  std::string s;
  for (cp::Key k : tuslar) s += (s.empty() ? "" : ",") + std::string(cp::KeyName(k));
  return s;
}

// The keys the back key is made of: never given to another action.
bool Ayrilmis(const cp::Input& in, cp::Key k) {
  const cp::InputAction* geri = in.bindings().Find(cp::kActionBack);
  if (!geri) return k == cp::Key::Escape;
  for (cp::Key g : geri->keys)
    if (g == k) return true;
  for (cp::Key g : geri->padButtons)
    if (g == k) return true;
  return false;
}

void Yazi(cp::Button* b, const std::string& metin) {
  if (!b) return;
  if (cp::SceneObject* y = b->sceneObject().FindChild("Yazi"))
    if (auto* l = y->GetComponent<cp::LabelBase>()) l->SetText(metin);
}

// The sticks and triggers that push the axis `eylem` is a side of, that side's way.
std::vector<std::string> EksenYazilari(const cp::Input& in, const std::string& eylem) {
  std::vector<std::string> out;
  for (const cp::InputAxisBinding& ax : in.bindings().axes) {
    const float yon = ax.positive == eylem ? 1.f : ax.negative == eylem ? -1.f : 0.f;
    if (yon == 0.f) continue;
    for (const cp::InputAxisBinding::Pad& p : ax.pad) {
      // The product tells which way this side pushes: LeftX with sign 1 on the negative side gives
      // -1, hence the left arrow, while sign -1 gives the right one. A trigger travels one way and
      // is named for a positive product only.
      const float s = p.sign * yon;
      switch (p.axis) {
        case cp::PadAxis::LeftTrigger: if (s > 0) out.push_back("LT"); break;
        case cp::PadAxis::RightTrigger: if (s > 0) out.push_back("RT"); break;
        case cp::PadAxis::LeftX: out.push_back(s > 0 ? "L-stick →" : "L-stick ←"); break;
        case cp::PadAxis::LeftY: out.push_back(s > 0 ? "L-stick ↑" : "L-stick ↓"); break;
        case cp::PadAxis::RightX: out.push_back(s > 0 ? "R-stick →" : "R-stick ←"); break;
        case cp::PadAxis::RightY: out.push_back(s > 0 ? "R-stick ↑" : "R-stick ↓"); break;
        default: break;
      }
    }
  }
  return out;
}

}  // namespace

std::string MenuTuslar::TusYazisi(cp::Key k) {
  using cp::Key;
  switch (k) {
    case Key::Left: return "←";
    case Key::Right: return "→";
    case Key::Up: return "↑";
    case Key::Down: return "↓";
    case Key::Return: return "Enter";
    case Key::Escape: return "Esc";
    case Key::LeftShift: return "Shift";
    case Key::RightShift: return "R-Shift";
    case Key::LeftCtrl: return "Ctrl";
    case Key::RightCtrl: return "R-Ctrl";
    case Key::PadA: return "A";
    case Key::PadB: return "B";
    case Key::PadX: return "X";
    case Key::PadY: return "Y";
    case Key::PadBack: return "Back";
    case Key::PadStart: return "Start";
    case Key::PadLeftShoulder: return "LB";
    case Key::PadRightShoulder: return "RB";
    case Key::PadLeftStick: return "L3";
    case Key::PadRightStick: return "R3";
    case Key::PadUp: return "D-pad ↑";
    case Key::PadDown: return "D-pad ↓";
    case Key::PadLeft: return "D-pad ←";
    case Key::PadRight: return "D-pad →";
    default: return cp::KeyName(k);
  }
}

void MenuTuslar::KayitliTuslariUygula(cp::Engine& motor) {
  cp::Input& in = motor.input();
  // Starting from the defaults makes the result independent of earlier rebinding, and an action
  // without an entry starts out with the file's keys.
  in.ResetBindings();
  // A copy, because Rebind below changes the live bindings while this loop runs.
  const std::vector<cp::InputAction> eylemler = in.bindings().actions;
  for (const cp::InputAction& a : eylemler) {
    if (!a.rebindable) continue;
    for (bool pad : {false, true}) {
      const std::string anahtar = pad ? kayit::TusPad(a.name) : kayit::TusKlavye(a.name);
      if (!Myprefs::HasKey(anahtar)) continue;
      std::vector<cp::Key> tuslar;
      const std::string metin = Myprefs::GetString(anahtar);
      std::size_t bas = 0;
      // For "a,b" bas goes 0, 2, 4 and the loop ends past the length of 3. It moves on before the
      // checks, so a skipped name cannot hold up the loop.
      while (bas < metin.size()) {
        std::size_t son = metin.find(',', bas);
        if (son == std::string::npos) son = metin.size();
        const std::string ad = metin.substr(bas, son - bas);
        bas = son + 1;
        const cp::Key k = cp::KeyByName(ad);
        if (k == cp::Key::Count || cp::IsPadKey(k) != pad || Ayrilmis(in, k)) {
          motor.log().Warning("controls: \"" + anahtar + "\" holds \"" + ad + "\", which is no key that can be given there; skipped");
          continue;
        }
        tuslar.push_back(k);
      }
      // Reached with an empty list too, when the entry is blank or none of its names passed.
      in.Rebind(a.name, pad, tuslar);
    }
  }
}

void MenuTuslar::OnStart() { Goster(); }

void MenuTuslar::Goster() {
  const cp::Input& in = engine().input();
  for (std::size_t i = 0; i < satirlar.size(); ++i) {
    const cp::InputAction* a = in.bindings().Find(satirlar[i].eylem);
    for (bool pad : {false, true}) {
      std::string metin;
      if (dinliyor() && static_cast<std::size_t>(dinlenen_) == i && dinlenenPad_ == pad) {
        metin = Dil::Al(pad ? "tus_pad_bekle" : "tus_bekle");
      } else if (a) {
        for (cp::Key k : pad ? a->padButtons : a->keys) metin += (metin.empty() ? "" : " / ") + TusYazisi(k);
        // The pad's sticks and triggers on an axis the action pushes (not rebindable here).
        if (pad)
          for (const std::string& s : EksenYazilari(in, a->name)) metin += (metin.empty() ? "" : " / ") + s;
        // An action with no key in this column shows a dash; a row whose action is not found gets
        // an empty caption.
        if (metin.empty()) metin = "—";
      }
      Yazi(pad ? satirlar[i].pad : satirlar[i].klavye, metin);
    }
  }
}

void MenuTuslar::Dinle(int i, bool pad) {
  if (i < 0 || static_cast<std::size_t>(i) >= satirlar.size()) return;
  dinlenen_ = i;
  dinlenenPad_ = pad;
  ilkKare_ = true;
  Goster();
}

void MenuTuslar::OnFrame() {
  if (!dinliyor()) return;
  // Gone from the panel (another panel shown): the wait ends.
  if (!sceneObject().activeInHierarchy()) {
    dinlenen_ = -1;
    Goster();
    return;
  }
  if (ilkKare_) {
    ilkKare_ = false;
    return;
  }
  cp::Input& in = engine().input();
  for (cp::Key k : in.pressedKeys()) {
    // Tested before the kind of key, so Escape also ends a wait for a pad button, and the pad's
    // back button ends one for a key.
    if (Ayrilmis(in, k)) {  // the back key cancels
      in.TakeAction(cp::kActionBack);
      dinlenen_ = -1;
      Goster();
      return;
    }
    // The stick's four directions are for the menus; a binding wants a button.
    if (cp::IsPadKey(k) != dinlenenPad_ || (k >= cp::Key::PadStickUp && k <= cp::Key::PadStickRight)) continue;
    const std::string& eylem = satirlar[static_cast<std::size_t>(dinlenen_)].eylem;
    // The one-key list is meant to replace what the action had in this column. If Rebind returns
    // false nothing is stored, yet the wait still ends.
    if (in.Rebind(eylem, dinlenenPad_, {k})) {
      engine().log().Info("controls: " + eylem + " -> " + cp::KeyName(k));
      Kaydet();
    }
    dinlenen_ = -1;
    Goster();
    return;
  }
}

void MenuTuslar::Kaydet() const {
  const cp::Input& in = engine().input();
  // Every rebindable action whose keys differ from the file's is kept; one that is back
  // to the file's keys has no entry. A key moved from one action to another changes
  // both: they are written together.
  Myprefs::Toplu birlikte;
  // Goes through the actions rather than the rows, because a key may have been taken from an
  // action that has no row.
  for (const cp::InputAction& a : in.bindings().actions) {
    if (!a.rebindable) continue;
    const cp::InputAction* d = in.defaultBindings().Find(a.name);
    for (bool pad : {false, true}) {
      const std::string anahtar = pad ? kayit::TusPad(a.name) : kayit::TusKlavye(a.name);
      const auto& simdi = pad ? a.padButtons : a.keys;
      // The lists are compared in order, so the same keys in another order count as a change. An
      // action missing from the defaults is stored too.
      const bool ayni = d && simdi == (pad ? d->padButtons : d->keys);
      if (ayni) {
        if (Myprefs::HasKey(anahtar)) Myprefs::DeleteKey(anahtar);
      } else {
        Myprefs::SetString(anahtar, Birlestir(simdi));
      }
    }
  }
}

void MenuTuslar::Sifirla() {
  // Comes before Kaydet, which then finds the lists equal to the defaults and deletes the stored
  // entries.
  engine().input().ResetBindings();
  dinlenen_ = -1;
  Kaydet();
  engine().log().Info("controls: back to the controls file's keys");
  Goster();
}
