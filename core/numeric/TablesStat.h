#pragma once
// Student coefficients of the confidence intervals and the runs test of the residuals' signs.

// Two-sided critical values of Student's t at 95 % and 99 %; 0 for n < 1.
double StudentT95(int n);
double StudentT99(int n);
// Two-sided p-value of r runs among n1 elements of one kind and n2 of the other (Wald-Wolfowitz).
double ProbaSequences(int r, int n1, int n2);
// P(R = k) of the exact distribution.
double ProbaNbreSequences(int k, int n1, int n2);
