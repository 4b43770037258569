#pragma once
// What the print dialog and the LaTeX export dialog share: the check boxes of the windows' parts, the choice of
// the current page or of chosen pages, their visibility rules, and the guards of a job (the current page given
// back and the graphs drawn again for it, the hourglass and the disabled dialog) that hold whatever happens.
#include <QDialog>
#include <string>
#include <vector>

#include "data/Codes.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;
class Tpage;
class IGrapheVariabRapport;

class TdialogueRapport : public QDialog {
public:
  QCheckBox* GrandeursCB;
  QGroupBox* VariabGB;
  QCheckBox *TableauVariabCB, *GrapheVariabCB, *ModeleVariabCB, *TangenteCB;
  QGroupBox* ParamGB;
  QCheckBox *TableauParamCB, *GrapheParamCB, *ModeleParamCB;
  QGroupBox* FourierGB;
  QCheckBox *TableauFourierCB, *GrapheFourierCB;
  QGroupBox* StatistiqueGB;
  QCheckBox *TableauStatCB, *GrapheStatCB;
  QWidget* PanelPages;
  QGroupBox* GraphePageRG;  // "Options pages": item 0 PageCouranteRB, item 1 ChoixPagesRB
  QRadioButton *PageCouranteRB, *ChoixPagesRB;
  QPushButton* PagesBtn;
  QLineEdit* EnteteEdit;

  // The control will show when the dialog does (its own state and its groups').
  bool Visible(const QWidget* w) const;
  bool Coche(const QCheckBox* cb) const;  // shown and checked
  // Item 1 ("Choix des pages") chosen.
  bool PagesChoisies() const;
  void GraphePageRGClick();
  // The page-choice dialog with this dialog's caption; the pages it leaves active are the chosen ones.
  void PagesBtnClick();

protected:
  TdialogueRapport(QWidget* parent, std::string_view legendeChoix, bool appelPrint);
  // The rules both dialogs share at activation: the parameters, Fourier, statistics and tangents parts, the
  // variables table (module bit 8); the page choice back to the current page.
  void ActiveCommun();
  // Pages 1..NbrePages whose Active flag is set.
  static std::vector<TCodePage> PagesActives();
  // "x=mini..maxi" of a simulation document, from that page's bounds; empty when quantity 0 is missing.
  static std::string LigneSimulation(const Tpage& page);
  // The constants of the page bar on the current page, one text each.
  static std::vector<std::string> ConstantesAffichees();
  // Comment lines of the model text, without their first character.
  static std::vector<std::string> CommentairesModele();

private:
  std::string legendeChoix_;
  bool appelPrint_;
};

// Remembers the current page and gives it back when it goes, with the graphs of the variables window drawn again
// for it, whatever ended the loop over the pages.
class TgardePage {
public:
  TgardePage();
  ~TgardePage();
  TgardePage(const TgardePage&) = delete;
  TgardePage& operator=(const TgardePage&) = delete;
  // Makes p the current page (the caller draws the graphs for it when they are wanted).
  void Change(TCodePage p);

private:
  TCodePage page_;
  bool change_ = false;
};

// The hourglass and the dialog disabled for the time of a job.
class Toccupation {
public:
  explicit Toccupation(QWidget* w);
  ~Toccupation();
  Toccupation(const Toccupation&) = delete;
  Toccupation& operator=(const Toccupation&) = delete;

private:
  QWidget* w_;
};

// The French message of an exception that stopped a report or a print job.
std::string MessageException();
