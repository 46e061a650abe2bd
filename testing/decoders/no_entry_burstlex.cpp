// A libburstlex.so that loads but has no Burstlex entry point: the tool must
// count it as a library that failed to load.
#if defined(_WIN32)
#define NO_ENTRY_EXPORT extern "C" __declspec(dllexport)
#else
#define NO_ENTRY_EXPORT extern "C" __attribute__((visibility("default")))
#endif

NO_ENTRY_EXPORT int BurstlexVersion() {
  return 1;
}
