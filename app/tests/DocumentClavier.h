#pragma once
// A keyboard document for the tests of the quantities window's dialogs: experimental x = 0..n-1 and y = 10 x on one
// page, the document opened in the main window and the memo compiled.
#include <QString>
#include <QTextEdit>

#include "OutilsDocument.h"
#include "app/principal/VexMain.h"

inline TFValeurs& DocumentClavier(TFVexmetraMain& f, int n, const QString& memo) {
  auto& c = ctx();
  c.genreAcquisition = 0;
  AjouteEssai("x", Variable);
  AjouteEssai("y", Variable);
  NouvellePage();
  c.page(1).SetNmes(n);
  for (int r = 0; r < n; ++r) {
    (*c.page(1).ValeurVar[0])[r] = r;
    (*c.page(1).ValeurVar[1])[r] = 10 * r;
  }
  f.GrandeursBtnClick();
  f.FinOuvertureFichier(true);
  TFValeurs& v = *f.FValeurs;
  if (!memo.isEmpty()) {
    v.Memo->setPlainText(memo);
    v.MajBtnClick(nullptr);
  }
  return v;
}
