// The dialog of an annotation, opened by the graph windows.
#include "model/GrapheVex.h"
#include "platform/Dialogues.h"
#include "ui/LigneDlg.h"
#include "ui/TexteDlg.h"

bool Tdessin::LitOption(TgrapheVex& graphe) {
  Fgraphe = &graphe;
  if (isTexte) {
    TLectureTexteDlg d;
    d.Charge(*this, graphe);
    return ExecuteDialogue(d) == QDialog::Accepted;
  }
  TOptionLigneDlg d;
  d.Charge(*this, graphe);
  return ExecuteDialogue(d) == QDialog::Accepted;
}
