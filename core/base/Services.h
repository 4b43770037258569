#pragma once
// The core reaches the user interface only through these small interfaces, set once at start-up.
// Each default is a recording fake, so that headless tests read what the core said.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

// Change codes of the change notice WM_VexMaj (word parameter).
enum TTypeMaj : int {
  majModele = 0, majGrandeur = 1, majValeur = 2, majFichier = 3, majPageCourante = 4, majPages = 5,
  majSupprPage = 6, majRaz = 7, majTri = 9, majPolice = 10, majIncertitude = 12, majPointCourant = 14,
  majUniteVariab = 15, majModeleParam = 18, majUniteParam = 19, majPointsGraphe = 20, majNomGrandeur = 22,
  majSupprPoints = 23, majPagesActives = 24, majPreferences = 25, majGroupePages = 26, majOptionsGraphe = 27,
  majOrigine = 28, majAvantPage = 29, majValeurParam = 30, majDerivee = 31
};

constexpr int WM_USER = 0x0400;
constexpr int WM_VexMaj = WM_USER;
constexpr int WM_VexCalcul = WM_USER + 1;
constexpr int WM_VexOuvreFichier = WM_USER + 3;

struct TWMVexMessage {
  uint32_t Msg = WM_VexMaj;
  uintptr_t TypeMaJ = 0;
  intptr_t CodeMaj = 0;
  intptr_t Result = 0;
};

// Change notices to the main window (sent synchronously).
class INotifieur {
public:
  virtual ~INotifieur() = default;
  virtual void VexMaj(int typeMaj, intptr_t codeMaj) = 0;
};

// Modal questions and messages.
class IDialogues {
public:
  virtual ~IDialogues() = default;
  virtual void AfficheErreur(const std::string& message) = 0;
  virtual void Information(const std::string& message) = 0;
  virtual bool OuiNon(const std::string& question) = 0;
};

// Lets pending window events run during a long computation; answers true when the user asked to stop.
class IProgression {
public:
  virtual ~IProgression() = default;
  virtual bool Pompe() = 0;
  // Seconds a computation runs before it first lets the events through (a test's pump asks at once).
  virtual double Delai() const { return 2.0; }
};

// Random numbers for the formula language and the fits; seedable so that tests repeat.
class IAleatoire {
public:
  virtual ~IAleatoire() = default;
  virtual void Graine(uint64_t graine) = 0;
  virtual double Uniforme() = 0;  // [0, 1)
};

// Environment variables, injectable so that folders can be resolved in tests.
class IEnvironnement {
public:
  virtual ~IEnvironnement() = default;
  virtual std::optional<std::string> Variable(const std::string& nom) = 0;
};

// --- recording fakes, the defaults ---

class TNotifieurMemoire : public INotifieur {
public:
  std::vector<std::pair<int, intptr_t>> recus;
  std::function<void(int, intptr_t)> relais;  // e.g. the page renumbering of the main window
  void VexMaj(int typeMaj, intptr_t codeMaj) override {
    recus.emplace_back(typeMaj, codeMaj);
    if (relais) relais(typeMaj, codeMaj);
  }
};

class TDialoguesMemoire : public IDialogues {
public:
  std::vector<std::string> erreurs;
  std::vector<std::string> informations;
  std::vector<std::string> questions;
  std::deque<bool> reponses;  // answers to the next questions; yes when empty
  void AfficheErreur(const std::string& m) override { erreurs.push_back(m); }
  void Information(const std::string& m) override { informations.push_back(m); }
  bool OuiNon(const std::string& q) override {
    questions.push_back(q);
    if (reponses.empty()) return true;
    bool r = reponses.front();
    reponses.pop_front();
    return r;
  }
};

class TProgressionNulle : public IProgression {
public:
  bool Pompe() override { return false; }
};

class TAleatoireStd : public IAleatoire {
public:
  void Graine(uint64_t graine) override { gen_.seed(graine); }
  double Uniforme() override { return std::uniform_real_distribution<double>(0.0, 1.0)(gen_); }
private:
  std::mt19937_64 gen_{20261217};
};

class TEnvironnementSysteme : public IEnvironnement {
public:
  std::optional<std::string> Variable(const std::string& nom) override;
};

class TEnvironnementMemoire : public IEnvironnement {
public:
  std::map<std::string, std::string> valeurs;
  std::optional<std::string> Variable(const std::string& nom) override {
    auto it = valeurs.find(nom);
    if (it == valeurs.end()) return std::nullopt;
    return it->second;
  }
};

// The services in force. Setters take non-owning pointers (the caller keeps the object alive);
// nullptr restores the default.
struct TServices {
  INotifieur* notifieur;
  IDialogues* dialogues;
  IProgression* progression;
  IAleatoire* aleatoire;
  IEnvironnement* environnement;
};

TServices& services();

// A service put in place for a scope (a test's fake, a window's pump), the previous one back at its end:
// TServicePose pose(services().progression, &pompe);
template <class I>
class TServicePose {
public:
  TServicePose(I*& place, I* service) : place_(place), avant_(place) { place_ = service; }
  ~TServicePose() { place_ = avant_; }
  TServicePose(const TServicePose&) = delete;
  TServicePose& operator=(const TServicePose&) = delete;

private:
  I*& place_;
  I* avant_;
};
template <class I, class S>
TServicePose(I*&, S*) -> TServicePose<I>;
// Back to the defaults: fresh recording fakes, the system environment.
void resetServices();
TNotifieurMemoire& notifieurParDefaut();
TDialoguesMemoire& dialoguesParDefaut();

inline void EnvoieMaj(int typeMaj, intptr_t codeMaj = 0) { services().notifieur->VexMaj(typeMaj, codeMaj); }
inline void AfficheErreur(const std::string& message) { services().dialogues->AfficheErreur(message); }
inline bool OuiNon(const std::string& question) { return services().dialogues->OuiNon(question); }
