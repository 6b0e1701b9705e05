// LoomTool: the Dataloom desktop converter.
#include "frontend/loomtool_program.h"

int main(int argc, char** argv) { return loom::RunLoomTool(argc, argv); }
