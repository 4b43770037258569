#pragma once
// What the video window and its measurement store ask of the rest of the program, which app/ fills at start-up:
// neither reaches another window directly.
#include <string>
#include <vector>

class IHoteVideo {
public:
  virtual ~IHoteVideo() = default;
  // "Webcam": the capture window.
  virtual void OuvreCapture() = 0;
  // A clip shown in the video window (the capture window asks for it).
  virtual bool OuvreVideo(const std::string& nom) = 0;
  // The measurement table (exchange layout) read as a new document, after the question to save the open one; true
  // when the document took it.
  virtual bool ImporteTable(const std::string& texte) = 0;
  // The table added as new pages of the open document; true when the document took it.
  virtual bool AjouteTable(const std::string& texte) = 0;
  // The quantities window and the variables graph, created when they do not exist yet.
  virtual void GrandeursOpen() = 0;
  virtual void GrapheOpen() = 0;
  // After a measurement became a new document: the main window's "acquisition settings changed" flag from the
  // user's option, and its acquisition button shown.
  virtual void ModifConfigAcq() = 0;
  virtual void MontreBoutonAcquisition() = 0;
};

// Default host: records what it is asked; the table is taken when reponseTable is true.
class THoteVideoMemoire : public IHoteVideo {
public:
  void OuvreCapture() override { ++captures; }
  bool OuvreVideo(const std::string& nom) override {
    videos.push_back(nom);
    return true;
  }
  bool ImporteTable(const std::string& texte) override {
    importees.push_back(texte);
    return reponseTable;
  }
  bool AjouteTable(const std::string& texte) override {
    ajoutees.push_back(texte);
    return reponseTable;
  }
  void GrandeursOpen() override { ++grandeurs; }
  void GrapheOpen() override { ++graphes; }
  void ModifConfigAcq() override { ++configAcq; }
  void MontreBoutonAcquisition() override { ++boutonAcquisition; }
  int captures = 0, grandeurs = 0, graphes = 0, configAcq = 0, boutonAcquisition = 0;
  std::vector<std::string> videos, importees, ajoutees;
  bool reponseTable = true;
};

IHoteVideo& hoteVideo();
// nullptr: the recording default again.
void DefinitHoteVideo(IHoteVideo* hote);
THoteVideoMemoire& hoteVideoParDefaut();
// A fresh recording default (tests).
void ResetHoteVideoParDefaut();
