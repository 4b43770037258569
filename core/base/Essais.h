#pragma once
// Test hooks: failures that tests provoke where the system would not fail by itself (memory running out, a folder
// refusing a file even to the superuser). The program asks here and never sets them; ResetContexte clears them.
#include <string>

namespace echecAllocation {
// After this many further column allocations the next one fails with std::bad_alloc, once (negative: never).
void Programme(int apres);
// Allocations made since the last call of Programme.
int Compte();
// Counts one allocation; true when it is the one that must fail.
bool Echoue();
}  // namespace echecAllocation

namespace echecEcriture {
// Every file written directly into this folder fails as in a read-only folder (empty: none).
void Refuse(const std::string& dossier);
// The file may not be written.
bool Refusee(const std::string& fichier);
}  // namespace echecEcriture

// The folder refuses files while the object lives.
class TEcritureRefusee {
public:
  explicit TEcritureRefusee(const std::string& dossier) { echecEcriture::Refuse(dossier); }
  ~TEcritureRefusee() { echecEcriture::Refuse(""); }
  TEcritureRefusee(const TEcritureRefusee&) = delete;
  TEcritureRefusee& operator=(const TEcritureRefusee&) = delete;
};

// Both hooks off.
void ResetEssais();
