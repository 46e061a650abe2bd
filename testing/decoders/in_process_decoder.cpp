// The decoder entry point has no argument for its state, so the script that
// the in-process entry answers from is kept here.
#include "testing/decoders/in_process_decoder.h"

#include "testing/report_rows.h"

namespace {

DecoderScript* current = nullptr;

extern "C" int answerFromCurrent(int32_t* context, const int32_t* durations, int32_t frequency_hz,
                                 int32_t once_pairs, int32_t repeat_pairs, char* protocol,
                                 int32_t* device, int32_t* subdevice, int32_t* obc, int32_t* hex,
                                 char* misc, char* error) {
  answerCall(*current, context, durations, frequency_hz, once_pairs, repeat_pairs, protocol, device,
             subdevice, obc, hex, misc, error);
  return 0;
}

}  // namespace

BurstlexEntry scriptedEntry(DecoderScript& script) {
  current = &script;
  return answerFromCurrent;
}

std::vector<std::string> rowsWithAnswers(const BuiltImage& image,
                                         const std::vector<ScriptedAnswer>& answers,
                                         std::vector<DecoderCall>* calls) {
  DecoderScript script{answers, {}};
  std::vector<std::string> rows = rowsOf(image, scriptedEntry(script));
  if (calls != nullptr) *calls = script.calls;
  return rows;
}
