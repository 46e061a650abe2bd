// Makes learned IR codes from protocol fields, for tests and benchmarks.
#ifndef TESTING_SIGNAL_ENCODER_H_
#define TESTING_SIGNAL_ENCODER_H_
#endif  // TESTING_SIGNAL_ENCODER_H_
