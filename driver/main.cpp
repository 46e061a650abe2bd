// remtab: lists every IR code of a remote control's configuration file.
#include <string>
#include <vector>

#include "driver/run.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
  // The arguments in UTF-8, whole on every system (see programArguments).
  std::vector<std::string> arguments = programArguments(argc, argv);
  std::vector<char*> pointers;
  for (std::string& argument : arguments) pointers.push_back(&argument[0]);
  pointers.push_back(nullptr);
  return runRemtab(static_cast<int>(arguments.size()), pointers.data());
}
