#pragma once
// What a level box needs of the level scene: someone who starts a level. The level
// controller on the main camera is that someone; the box finds it there when tapped,
// so the menus never depend on the level code above them.

class BolumBaslatici {
 public:
  // Starts level `bolumno` of mission `gorevno`; `sonrakibolumvarmi` says whether a
  // level follows it on the panel.
  virtual void GorevKutusuDinleyici(int gorevno, int bolumno, bool sonrakibolumvarmi) = 0;

 protected:
  ~BolumBaslatici() = default;
};
