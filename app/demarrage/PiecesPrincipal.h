#pragma once
// What the main window's commands open of the other parts of the program: the acquisition and measuring forms,
// the exchange form's clipboard and spreadsheet pieces, the print and LaTeX dialogs, and the variables graph as the keyboard entry and "Réinitialisation" reach it. Each part fills its
// slot at start-up; an empty slot answers with a French message naming what this version lacks, so the commands,
// their captions and their enabling rules stand before the parts do.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class QWidget;
class TFVexmetraMain;
class TgrapheVex;

// --- acquisition and measuring forms: created on first use, kept, shown on their own ---
enum class TformeMesure {
  Video, Son, OscilloArduino, ArduinoWifi, ArduinoWifiDirect, Arduino, Courbes, Chronophotographie, Optique, Nombre
};
struct TformeMesureCreee {
  QWidget* widget = nullptr;
  // The optics form's choice of measure: 0 light intensity, 1 angle and distance.
  std::function<void(int mesure)> ChoixMesure;
  // The video and sound forms read a file (a merge adds its pages); false when nothing was read.
  std::function<bool(const std::string& nom)> OuvreFichier;
};
// May throw or answer no widget: the command then tells the user.
using TcreateurFormeMesure = std::function<TformeMesureCreee(TFVexmetraMain& principal)>;
void EnregistreFormeMesure(TformeMesure forme, TcreateurFormeMesure createur);
bool FormeMesurePresente(TformeMesure forme);
// The form when it was created; nullptr otherwise.
QWidget* FormeMesureCreee(TformeMesure forme);
// The form, created on first use; nullptr, after a French message naming the window (titre), when this version has
// none or its creation failed. Its optional entries come with it (avec).
QWidget* OuvreFormeMesure(TformeMesure forme, TFVexmetraMain& principal, std::string_view titre,
                          TformeMesureCreee* avec = nullptr);
// Every form forgotten (tests): their widgets are deleted.
void OublieFormesMesure();

// --- pieces of the exchange form and of the reports ---
struct TpiecesPrincipal {
  // The clipboard read as a new document (it asks to save the open one first), or as pages added.
  std::function<void(TFVexmetraMain&)> ImportePressePapier;
  std::function<void(TFVexmetraMain&)> AjoutePressePapier;
  // A spreadsheet text merged into the open document; false with ctx().MessageLecture set when nothing was added.
  std::function<bool(const std::string& nom)> AjouteFichierTableur;
  // The external acquisition program (full name) brought forward, started when it does not run.
  std::function<void(const std::string& programme)> FocusAcquisition;
  // The print dialog, its printer set-up and the LaTeX export dialog.
  std::function<void(TFVexmetraMain&)> Imprimer;
  std::function<void(TFVexmetraMain&)> ParamImprimante;
  std::function<void(TFVexmetraMain&)> ExporterLatex;
};
TpiecesPrincipal& piecesPrincipal();

// --- the variables graph, as the main window's commands reach it ---
class IGrapheVariabPrincipal {
public:
  virtual ~IGrapheVariabPrincipal() = default;
  // The engine of the window's first graph, whose worlds and ordinate settings the keyboard entry writes.
  virtual TgrapheVex& Graphe1() = 0;
  // The settings were given by the document: the window keeps them at the next notice.
  virtual void SetConfigCharge(bool charge) = 0;
  // "Réinitialisation": the model and its fit reset.
  virtual void RaZModele() = 0;
  // Another window compiled its models into the program's model table: the window's model state is forgotten, so
  // that its next fit compiles its own lines again.
  virtual void OublieModele() {}
};

// Records what it is asked, over a graph of its own.
class TGrapheVariabPrincipalMemoire : public IGrapheVariabPrincipal {
public:
  TGrapheVariabPrincipalMemoire();
  ~TGrapheVariabPrincipalMemoire() override;
  TgrapheVex& Graphe1() override { return *graphe; }
  void SetConfigCharge(bool c) override { configCharge = c; }
  void RaZModele() override { ++razModele; }
  std::unique_ptr<TgrapheVex> graphe;
  bool configCharge = false;
  int razModele = 0;
};

IGrapheVariabPrincipal& grapheVariabPrincipal();
// nullptr: the recording fake again (a fresh one).
void DefinitGrapheVariabPrincipal(IGrapheVariabPrincipal* graphe);
TGrapheVariabPrincipalMemoire& grapheVariabPrincipalParDefaut();
