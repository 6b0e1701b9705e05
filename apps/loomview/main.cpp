// loomview: prints what the viewer shows for a file.
#include <iostream>
#include <string>
#include <vector>

#include "viewer/loomview.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  int status = loom::RunLoomView(args, std::cout, std::cerr);
  std::cout.flush();
  return status;
}
