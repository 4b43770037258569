#pragma once
// The configuration program's start: it must lie beside the main program, whose general settings file it writes.
#include <string>

// The main program in the folder ("vexmetra", letter case ignored); empty when it is not there.
std::string ProgrammePrincipal(const std::string& repertoire);
// The general settings file of the main program in the folder; empty, after the message that says so, when the
// main program is not there.
std::string FichierGeneralConfig(const std::string& repertoire);
// The checks at start, then the window until it closes; the program's result.
int ExecuteConfigVexmetra(int argc, char** argv);
