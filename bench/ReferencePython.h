#pragma once
// Times a reference written with numpy/scipy: runs Debian's python3 on a script that prints the seconds one run
// took, and returns them (NaN when python or the module is missing).
#include <string>

double TempsPython(const std::string& script);
