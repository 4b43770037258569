// Vexmetra: the program over its libraries.
#include "app/Programme.h"

int main(int argc, char** argv) { return ExecuteVexmetra(argc, argv); }
