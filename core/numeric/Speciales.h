#pragma once
// Real powers and special functions (Gamma, incomplete Gamma and Beta, erf, normal and Student tails).
// Failures never raise: they set ErreurMath and return a default value.

// Status of the last failure: 0 none, -1 domain, -2 singularity, -3 overflow, -4 underflow. One per thread, as
// errno: a computation off the main thread never sees another's status.
extern thread_local int ErreurMath;
// What SigneReel gives for zero.
inline constexpr signed char SigneZero = 1;

inline constexpr double MaxNum = 1.797693134862315e308;
inline constexpr double MachEp = 2.220446049250313e-16;
inline constexpr double MinLog = -708.3964185322641;
inline constexpr double MaxLog = 709.782712893384;
inline constexpr double MaxGam = 171.624376956302;
inline constexpr double MaxLgm = 2.556348e305;

enum : int { errMathAucune = 0, errMathDomaine = -1, errMathSingularite = -2, errMathDepassement = -3,
             errMathSousDepassement = -4 };

double ValeurParDefaut(int code, double valeur);
double SigneReel(double x);
double PuissanceEntiere(double x, int n);
double Puissance(double x, double y);

double SigneGamma(double x);
double Gamma(double x);
double LnGamma(double x);  // ln |Γ(x)|
double GammaIncomplete(double a, double x);      // P(a, x)
double GammaIncompleteComp(double a, double x);  // Q(a, x) = 1 - P(a, x)
double BetaIncomplete(double a, double b, double x);
double Erf(double x);
double Erfc(double x);
// P(|Z| > |z|) for a standard normal Z.
double ProbaNormale(double z);
// P(|T| > |t|) for a Student variable with nu degrees of freedom.
double ProbaStudent(int nu, double t);
