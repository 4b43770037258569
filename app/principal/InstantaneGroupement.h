#pragma once
// The document as it was before pages were grouped, for the undo of the grouping: a kv3 file of this run's own
// in the private temporary folder (two running programs never share it), written beside itself and renamed over
// the previous one, so that a link planted at its name is replaced and never followed. Undo reads it back only
// when it is still a regular file of the user's own. The file goes at the end of the run.

#include <string>

// A kv3 copy of the document under exactly this name (exchange and grouping files): written beside the target and
// renamed over it, the open document left as it is. False after the writer's message.
bool EcritCopieKv3(const std::string& nom);

class TinstantaneGroupement {
public:
  ~TinstantaneGroupement();
  // Writes the document now; false, with a French message, when it could not be written (no grouping then).
  bool Ecrit();
  // The file to read back: empty, with a French message, when there is none that is safe to read.
  std::string NomALire() const;
  const std::string& Nom() const { return nom_; }
  // Removes the file this run made.
  void Efface();

private:
  std::string nom_, dossier_;
};

TinstantaneGroupement& instantaneGroupement();
