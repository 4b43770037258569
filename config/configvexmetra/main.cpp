// configvexmetra: the configuration program over its libraries.
#include "config/fenetre/ProgrammeConfig.h"

int main(int argc, char** argv) { return ExecuteConfigVexmetra(argc, argv); }
