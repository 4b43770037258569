#pragma once
// Status-bar panels, the font of calculation memos and the "coche rouge" of the update buttons.
#include <QIcon>
#include <QString>

class QStatusBar;
class QTextEdit;

// Panel index shows " text " and is 8 pixels wide per character of that; missing panels are added.
void SetStatusPanel(QStatusBar* barre, int index, const QString& texte);
// The panel is emptied and 16 pixels wide.
void EffaceStatusPanel(QStatusBar* barre, int index);
// The whole text, the typing format and the font get the size TaillePoliceMemo (settings) and no style; the caret
// stays where it is.
void SetPoliceMemo(QTextEdit* memo);
// The red check mark the update buttons show (the results name it "coche rouge"), drawn at the given size.
QIcon IconeCocheRouge(int taille = 16);
