/* A C program built against the installed decoder library: renders an NEC1 code, decodes it
 * back and prints what it read. The check that the package works as C, through CMake and
 * through pkg-config. */
#include <burstlex/burstlex.h>
#include <stdio.h>
#include <string.h>

int main(void) {
  int32_t fields[26];
  int32_t durations[4096];
  int32_t frequency = 0, once = 0, repeat = 0;
  int32_t context[2] = {0, 0};
  int32_t device = -1, subdevice = -1, obc = -1, hex[4];
  char protocol[128], misc[128], error[128];
  int i;
  for (i = 0; i < 26; ++i) fields[i] = -1;
  fields['D' - 'A'] = 4;
  fields['F' - 'A'] = 8;
  if (!BurstlexRender("NEC1", fields, &frequency, durations, 4096, &once, &repeat)) {
    fprintf(stderr, "consumer: NEC1 not rendered\n");
    return 1;
  }
  Burstlex(context, durations, frequency, once, repeat, protocol, &device, &subdevice, &obc, hex,
           misc, error);
  printf("burstlex %s: %s D=%d S=%d F=%d\n", BurstlexVersion(), protocol, (int)device,
         (int)subdevice, (int)obc);
  return strcmp(protocol, "NEC1") == 0 && device == 4 && obc == 8 ? 0 : 1;
}
