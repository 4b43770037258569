#pragma once
// Date-times count days since 30 December 1899 (the fraction is the time of day). The civil calendar is the
// proleptic Gregorian one.

// Days since 30/12/1899 of the civil date a-m-j.
long long JoursDepuisCivil(long long a, unsigned m, unsigned j);
// The civil date of a day count.
void CivilDepuisJours(long long jours, long long& a, unsigned& m, unsigned& j);
