/*
 * Gathers text lines from several sources in one list that sending leaves untouched, so without
 * RazRTF the next copy would repeat the previous one.
 */
#include "app/CopieValeurs.h"

#include <QApplication>
#include <QClipboard>
#include <QString>

#include "platform/Impression.h"

void TcopieValeurs::AjouteMemo(const std::vector<std::string>& lignes) {
  lignes_.emplace_back();
  lignes_.insert(lignes_.end(), lignes.begin(), lignes.end());
  lignes_.emplace_back();
}

void TcopieValeurs::AjouteStringList(const std::vector<std::string>& lignes) {
  lignes_.emplace_back();
  lignes_.insert(lignes_.end(), lignes.begin(), lignes.end());
}

void TcopieValeurs::AjouteGrid(const TGrilleTexte& grille) {
  lignes_.emplace_back();
  // the row numbers are no data
  const QString titre = grille.colonnes > 0 && grille.lignes > 1 ? grille.cellule(0, 0) : QString("-");
  // Cells are read as (column, row). A grid without columns or with a single row gets the title
  // "-", so cellule(0, 1) is not read and column 0 stays; a title "i" over an empty first cell
  // starts the copy at column 1.
  const bool sansPremiere = titre.isEmpty() || (titre == "i" && grille.cellule(0, 1).isEmpty());
  for (int l = 0; l < grille.lignes; ++l) {
    QString ligne;
    for (int c = sansPremiere ? 1 : 0; c < grille.colonnes; ++c) ligne += grille.cellule(c, l) + '\t';
    lignes_.push_back(ligne.toStdString());
  }
  lignes_.emplace_back();
}

void TcopieValeurs::EnvoieRTF() const {
  QString texte;
  for (const std::string& l : lignes_) texte += QString::fromStdString(l) + '\n';
  QApplication::clipboard()->setText(texte);
}
