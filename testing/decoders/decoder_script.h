// A decoder for tests with the decoder library's call contract: it gives the
// answers a test scripted, attempt after attempt, and records every call it
// receives. The same answers and records serve the decoder called in process
// and the scripted libburstlex.so that the built tool loads.
#ifndef TESTING_DECODERS_DECODER_SCRIPT_H_
#define TESTING_DECODERS_DECODER_SCRIPT_H_

#include <cstdint>
#include <string>
#include <vector>

// What one attempt answers. An empty protocol is no decode (the other values
// are still written). A text of 128 characters or more fills its buffer with
// no terminator. The context is what the decoder leaves for the next attempt.
struct ScriptedAnswer {
  std::string protocol;
  int32_t device = -1, subdevice = -1, obc = -1;
  int32_t hex[4] = {-1, -1, -1, -1};
  std::string misc, error;
  int32_t context[2] = {0, 0};
};

// What the tool passed in one call. `presets` shows the record as the decoder
// found it: device, subdevice, obc, the four hex values and the three texts,
// "-1 -1 -1 -1 -1 -1 -1 [] [] []" when everything is preset.
struct DecoderCall {
  int32_t context[2] = {0, 0};
  int32_t frequencyHz = 0, once = 0, repeat = 0;
  std::vector<int32_t> durations;
  std::string presets;
};

// The whole exchange: the answers in attempt order, counted over all codes of
// a run, and the calls so far. Attempts past the last answer decode nothing
// and leave the record as it came.
struct DecoderScript {
  std::vector<ScriptedAnswer> answers;
  std::vector<DecoderCall> calls;
};

// One call of the entry point against `script`: records it, then answers it.
void answerCall(DecoderScript& script, int32_t* context, const int32_t* durations,
                int32_t frequencyHz, int32_t once, int32_t repeat, char* protocol, int32_t* device,
                int32_t* subdevice, int32_t* obc, int32_t* hex, char* misc, char* error);

// Text forms for the files between a test and the scripted library: one line
// per answer or call, tab-separated fields. Texts hold no tab or line feed.
std::string answersText(const std::vector<ScriptedAnswer>& answers);
std::vector<ScriptedAnswer> parseAnswers(const std::string& text);
std::string callLine(const DecoderCall& call);
std::vector<DecoderCall> parseCalls(const std::string& text);

#endif  // TESTING_DECODERS_DECODER_SCRIPT_H_
