/*
 * Converts day counts to day/month/year texts with an optional time, and back. The whole part of a
 * count is the day and the size of its fraction the time of day, even below zero: -1.25 is 06:00
 * on day -1, and both directions keep to this. Writing answers a count out of range with an empty
 * text, while reading throws EGetFloatError on a malformed one.
 */
#include "text/DateHeure.h"

#include <charconv>
#include <cmath>

#include "numeric/Calendrier.h"
#include "text/LectureNombre.h"
#include "text/MessagesTexte.h"

namespace {

bool bissextile(long long a) { return (a % 4 == 0 && a % 100 != 0) || a % 400 == 0; }

unsigned joursDuMois(long long a, unsigned m) {
  static constexpr unsigned jours[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && bissextile(a) ? 29 : jours[m - 1];
}

constexpr double JourMin = -693593;  // 01/01/0001
constexpr double JourFin = 2958466;  // 01/01/10000

// Writes the last two digits of n only, so a year takes two calls: 1987 gives 19, then 87.
void deuxChiffres(std::string& t, unsigned n) {
  t += static_cast<char>('0' + n / 10 % 10);
  t += static_cast<char>('0' + n % 10);
}

// Fields of a date or time separated by sep, each a whole number of at most 4 digits.
int champs(std::string_view t, char sep, unsigned* v, int maxi, int* longueurs) {
  int n = 0;
  while (true) {
    size_t p = t.find(sep);
    std::string_view c = t.substr(0, p);
    // Testing n before v[n] is written means both arrays need just maxi places. An empty field, as
    // in "1//2", is refused too.
    if (n == maxi || c.empty() || c.size() > 4) throw EGetFloatError(MsgNombreMalEcrit);
    auto [fin, ec] = std::from_chars(c.data(), c.data() + c.size(), v[n]);
    // from_chars stops at the first character that is no digit, so "12a" is caught by the end
    // position.
    if (ec != std::errc() || fin != c.data() + c.size()) throw EGetFloatError(MsgNombreMalEcrit);
    longueurs[n++] = static_cast<int>(c.size());
    if (p == t.npos) return n;
    t.remove_prefix(p + 1);
  }
}

}  // namespace

std::string DateHeureVersTexte(double x, TnombreFormat format) {
  // A time on the first day lowers a negative count, hence JourMin - 1: JourMin - 0.5 is noon of
  // that day. Written as a negation, the test also refuses NaN.
  if (!(x > JourMin - 1 && x < JourFin)) return {};
  double entier = std::trunc(x);
  long long jour = static_cast<long long>(entier);
  long long ms = std::llround(std::fabs(x - entier) * 86400000.0);
  // Rounding can reach a full day, which would print as 24:00:00; it becomes midnight of the next
  // day.
  if (ms >= 86400000) {
    ms -= 86400000;
    ++jour;
  }
  std::string t;
  if (format != fTime) {
    long long a;
    unsigned m, j;
    CivilDepuisJours(jour, a, m, j);
    // That carry can lead from 31/12/9999 into year 10000.
    if (a < 1 || a > 9999) return {};
    deuxChiffres(t, j);
    t += '/';
    deuxChiffres(t, m);
    t += '/';
    deuxChiffres(t, static_cast<unsigned>(a / 100));
    deuxChiffres(t, static_cast<unsigned>(a % 100));
  }
  // Milliseconds decide, not seconds: half a second after midnight still prints 00:00:00.
  if (format == fDate || (format == fDateTime && ms == 0)) return t;
  if (!t.empty()) t += ' ';
  long long s = ms / 1000;
  deuxChiffres(t, static_cast<unsigned>(s / 3600));
  t += ':';
  deuxChiffres(t, static_cast<unsigned>(s / 60 % 60));
  t += ':';
  deuxChiffres(t, static_cast<unsigned>(s % 60));
  return t;
}

double TexteVersDateHeure(std::string_view texte, TnombreFormat format) {
  while (!texte.empty() && static_cast<unsigned char>(texte.front()) <= ' ') texte.remove_prefix(1);
  while (!texte.empty() && static_cast<unsigned char>(texte.back()) <= ' ') texte.remove_suffix(1);
  if (texte.empty()) throw EGetFloatError(MsgNombreMalEcrit);
  std::string_view date, heure;
  size_t blanc = texte.find(' ');
  if (blanc != texte.npos) {
    date = texte.substr(0, blanc);
    heure = texte.substr(texte.find_first_not_of(' ', blanc));
  } else if (texte.find('/') != texte.npos) {
    date = texte;
  } else {
    heure = texte;
  }
  if ((format == fDate && !heure.empty()) || (format == fTime && !date.empty()))
    throw EGetFloatError(MsgNombreMalEcrit);
  double jour = 0, fraction = 0;
  if (!date.empty()) {
    unsigned v[3];
    int l[3];
    if (champs(date, '/', v, 3, l) != 3) throw EGetFloatError(MsgNombreMalEcrit);
    long long a = v[2];
    // The number of digits decides, not the value: "49" is 2049, "50" is 1950 and "0049" is year
    // 49.
    if (l[2] <= 2) a += a < 50 ? 2000 : 1900;
    // The month must be tested before joursDuMois, which uses it as a table index.
    if (a < 1 || v[1] < 1 || v[1] > 12 || v[0] < 1 || v[0] > joursDuMois(a, v[1]))
      throw EGetFloatError(MsgNombreMalEcrit);
    jour = static_cast<double>(JoursDepuisCivil(a, v[1], v[0]));
  }
  if (!heure.empty()) {
    unsigned v[3] = {0, 0, 0};
    int l[3];
    if (champs(heure, ':', v, 3, l) < 2 || v[0] > 23 || v[1] > 59 || v[2] > 59)
      throw EGetFloatError(MsgNombreMalEcrit);
    fraction = (v[0] * 3600.0 + v[1] * 60.0 + v[2]) / 86400.0;
  }
  return jour < 0 ? jour - fraction : jour + fraction;
}
