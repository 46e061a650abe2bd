// Makes learned IR codes from protocol fields, for tests and benchmarks.
#include "testing/signal_encoder.h"
