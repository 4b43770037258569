// Vexmetra: the program over its libraries.
#include "app/demarrage/Programme.h"

int main(int argc, char** argv) { return ExecuteVexmetra(argc, argv); }
