#pragma once
// The macros other programs send to the macro server: one line each, "COMMANDE(argument)" or "COMMANDE", answered
// by "OK" or "ERR <message>". Opening and adding files, tables handed over through the clipboard, the variables
// table copied back, and the sender recorded. Plain C++: the server and the clipboard are the Qt form's.
#include <functional>
#include <string>
#include <string_view>

class TechangeTableau;
class TcopieRTF;

struct Tmacro {
  std::string commande;  // as written
  std::string argument;  // empty when none
};
// o: the first "("; c: the end of the line when it ends with ")", else the first ")". Both found with o < c: the
// argument lies between them and the command before "("; otherwise the whole line is the command.
Tmacro AnalyseMacro(std::string_view ligne);
// FILE|LOAD's file: the argument with its extension replaced by the document's (unless ".KVD" or ".TXT"); on a
// file system that tells cases apart, the ".kv3" or ".KV3" file that exists.
std::string NomFichierMacro(const std::string& argument);

class TexecuteurMacros {
public:
  explicit TexecuteurMacros(TechangeTableau& echange);

  // Executes one macro line; "OK" or "ERR " + the French message. A line holding a line end does nothing.
  std::string ExecuteMacro(std::string_view ligne);

  // What the commands reach outside the document, replaceable (tests, fuzzing): the clipboard's text, the copy of
  // a rich text to the clipboard, a file opened or added.
  std::function<std::string()> TextePressePapier;
  std::function<void(const TcopieRTF&)> CopieRTF;
  std::function<bool(const std::string& nom)> LitFichier;     // default: the host's
  std::function<bool(const std::string& nom)> AjouteFichier;  // default: kv3 merge or spreadsheet text

  // The sender named by line 0 of the clipboard text.
  void InscritEmetteur();
  // The clipboard text as a new document from an external program.
  void ChargePressePapier();

private:
  TechangeTableau& echange_;
  std::string Execute(const std::string& commande, const std::string& argument, std::string_view ligne);
};
