#pragma once
// The Greek keyboard of every edit field of the program: Ctrl+letter types the Greek letter of the same place in
// the alphabet (lower case, upper case with Shift), except Ctrl+A, C, V, X and Z, which keep their meaning;
// Ctrl+G arms a prefix that makes the next letter typed Greek, whatever it is. It also records whether the last
// Return came from the keypad. One application-wide event filter, put in place by the main window; it looks at
// key presses and at the shortcut question that comes before them, so that no menu shortcut takes Ctrl+letter
// from a field. Qt does not tell whether Caps Lock is held down: Shift alone decides the case.
// The simulated keys go to the program's own focused widget only.
#include <QObject>

class QKeyEvent;
class QWidget;

class TclavierGrec : public QObject {
public:
  // The next letter typed becomes Greek.
  bool GrecActif = false;
  // The last Return was the keypad's Enter.
  bool KeypadReturn = false;

  // Upper and lower letters for A..Z (V and Y stay Latin).
  static char16_t Grec(int lettre, bool majuscule);

protected:
  bool eventFilter(QObject* objet, QEvent* e) override;

private:
  bool envoi_ = false;  // a Greek key being handed to the field: not looked at again
  void Envoie(QWidget* champ, const QKeyEvent& k, char16_t lettre);
};

TclavierGrec& clavierGrec();
// Puts the filter on the application (once) or takes it off.
void InstalleClavierGrec(bool installe);

// One key event for a Qt key code, down (sens 0) or up (1), posted to the focused widget of the program.
void EnvoieTouche(int touche, int sens);
// Down then up.
void SimuleTouche(int touche);
