// remtab: lists every IR code of a remote control's configuration file.
#include "driver/run.h"

int main(int argc, char** argv) {
  return runRemtab(argc, argv);
}
