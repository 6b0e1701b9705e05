// LoomScan: the Dataloom help browser.
#include "helpbrowser/loomscan_program.h"

int main(int argc, char** argv) { return loom::scan::RunLoomScan(argc, argv); }
