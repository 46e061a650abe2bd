// The exported entry point. For now it recognises nothing: every call answers
// "no further decode", which the contract allows.
#include "burstlex/burstlex.h"

extern "C" int Burstlex(int32_t* context, const int32_t* durations, int32_t frequency_hz,
                        int32_t once_pairs, int32_t repeat_pairs, char* protocol, int32_t* device,
                        int32_t* subdevice, int32_t* obc, int32_t* hex, char* misc, char* error) {
  (void)context, (void)durations, (void)frequency_hz, (void)once_pairs, (void)repeat_pairs;
  (void)device, (void)subdevice, (void)obc, (void)hex, (void)misc, (void)error;
  protocol[0] = '\0';
  return 0;
}
