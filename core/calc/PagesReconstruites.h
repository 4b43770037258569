#pragma once
// Pages built from other pages: a page computed row by row from several pages (sum, mean, extremes, standard
// deviation or an expression with page(n)), the change of a page's number of points (evenly kept rows, one row
// in K, band-limited upsampling), copies of a page through two formulas, and the distribution of the variables of
// every page over pages of their own. Each command checks everything first and leaves the document as it was when
// it refuses.
#include <array>
#include <string>
#include <vector>

#include "data/Codes.h"
#include "data/Element.h"

class Tpage;

// What a command did: the document changed, or it refused with a French message. A formula that did not compile
// gives its field (0: X or the expression, 1: Y) and the faulty text's place (1-based, in characters).
struct TissuePage {
  bool fait = false;
  std::string message;
  bool erreurFormule = false;
  int champ = 0;
  int posErreur = 0, longErreur = 0;
};

// --- calculated page ---
enum TcalculPage { cpSomme, cpMoyenne, cpMaximum, cpMinimum, cpEcartType, cpAutre };
// The captions of the kinds, as the dialog shows them; the new page's comment starts with them.
inline constexpr std::array<const char*, 6> LegendeCalculPage = {"&Somme",   "Mo&yenne",    "Ma&ximum",
                                                                 "Mi&nimum", "&Ecart-type", "&Autres..."};

// The rows of a calculated page: the abscissae (quantity 0) and, for each carried variable, its column.
struct TcolonnesPage {
  std::vector<double> x;
  std::vector<TcodeGrandeur> codes;
  std::vector<std::vector<double>> y;
};

// The pages a compiled expression names through page(n) with a number n in 1..NbrePages.
std::vector<int> PagesNommees(Pelement arbre);
// Builds the rows over the range of quantity 0 common to the pages (in page order, each sorted), the other pages
// interpolated linearly at the first page's abscissae, missing abscissae passed over; the values combined row by
// row (a missing value gives a missing result). cpAutre evaluates the tree with each page's value in iPage.
// Carried: every experimental variable other than quantity 0. False with a message when the pages share no range
// or one is not in ascending order of quantity 0.
bool CalculeColonnesPage(const std::vector<int>& pages, TcalculPage genre, Pelement arbre, TcolonnesPage& r,
                         std::string& message);
// The dialog's OK: the pages used (every experimental page, or those the expression names), the new last page,
// its comment, its computed quantities; majPages. The expression is compiled with the page forms allowed.
TissuePage CreePageCalculee(TcalculPage genre, const std::string& expression);

// --- number of points ---
// Rows kept when decimating n rows to about N: 0, every multiple of n div N + 1 up to n - b, and n - 1.
std::vector<int> LignesDecimation(int n, int N);
// Changes the page's number of points to N: fewer with unSurK keeps one row in K, fewer otherwise decimates, more
// (or the same when `memeNombre` asks for it) upsamples. Every experimental variable moves; the computed ones are
// recomputed. False with a message when one in K would leave no row.
bool ChangeNmesPage(Tpage& page, int N, bool unSurK, int K, bool memeNombre, std::string& message);
// The upsampling alone: new abscissae, every other experimental variable by the 33-term sinc sum.
void SurEchantillonnePage(Tpage& page, int N);
// The 33-term sinc sum of the old column y (n values) at row j of the new grid, r' = a / n.
double SommeSinc(const double* y, int n, double t);

// The resampling dialog's OK on the current page.
TissuePage ReechantillonnePageCourante(int N, bool unSurK, int K);

// --- copies and distribution ---
// The copy dialog's OK: `copies` new pages from page `source`, the first two variables through the formulas
// (formuleY unused with fewer than two variables), then brought to N points.
TissuePage RecopiePage(int source, int copies, const std::string& formuleX, const std::string& formuleY, int N,
                       bool unSurK, int K);
// The distribution dialog's OK; `gardees` follows the experimental variables in their order (true: kept on every
// page).
TissuePage DistribuePages(std::vector<bool> gardees);
