// Lists every decode the decoder library gives for a fixed, large set of learned codes, one
// line per code, so that two builds of the library can be compared line by line (run it with
// LD_LIBRARY_PATH naming the folder of the library to list):
//   decode_listing [FOLDER...]
// The codes: every input file in the folders (decoder fuzz inputs), then codes of every
// protocol the signal encoder knows in every shape, clean, distorted within and beyond the
// decoder's limits and damaged, then regular codes of no protocol and noise of every length.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/bench_codes.h"
#include "burstlex/burstlex.h"
#include "fuzz/decoder_call.h"
#include "learned/decoder_contract.h"
#include "testing/signal_encoder.h"

namespace {

namespace fs = std::filesystem;
using signal_encoder::LearnedCode;

// The tool's calls: context carried from decode to decode until the first empty protocol.
std::string decodes(const int32_t* durations, int32_t hz, int32_t once, int32_t repeat,
                    const int32_t* first_context) {
  int32_t context[2] = {first_context[0], first_context[1]};
  std::string line;
  for (size_t i = 0; i < kMaxDecodes; ++i) {
    char protocol[BURSTLEX_TEXT_BYTES] = "", misc[BURSTLEX_TEXT_BYTES] = "",
         error[BURSTLEX_TEXT_BYTES] = "";
    int32_t device = -1, subdevice = -1, obc = -1, hex[4] = {-1, -1, -1, -1};
    Burstlex(context, durations, hz, once, repeat, protocol, &device, &subdevice, &obc, hex, misc,
             error);
    if (protocol[0] == '\0') break;
    char text[600];
    std::snprintf(text, sizeof text, " [%s %d %d %d %d,%d,%d,%d '%s' '%s' %d %d]", protocol, device,
                  subdevice, obc, hex[0], hex[1], hex[2], hex[3], misc, error, context[0],
                  context[1]);
    line += text;
  }
  return line;
}

std::string decodes(const LearnedCode& code) {
  const int32_t zero[2] = {0, 0};
  return decodes(code.durations.data(), code.frequency_hz, code.once_pairs, code.repeat_pairs,
                 zero);
}

void listFolder(const fs::path& folder) {
  std::vector<fs::path> paths;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.is_regular_file()) paths.push_back(entry.path());
  }
  std::sort(paths.begin(), paths.end());
  for (const fs::path& path : paths) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
    const DecoderCall call = parseDecoderInput(bytes.data(), bytes.size());
    std::printf(
        "%s:%s\n", path.filename().string().c_str(),
        decodes(call.durations.data(), call.frequencyHz, call.once, call.repeat, call.context)
            .c_str());
  }
}

struct Random {
  uint32_t x;
  uint32_t next() {
    x = x * 1664525u + 1013904223u;
    return x >> 8;
  }
  uint32_t upTo(uint32_t max) { return max == 0 ? 0 : next() % (max + 1); }
  double uniform(double lo, double hi) { return lo + (hi - lo) * (next() % 10001) / 10000.0; }
};

signal_encoder::IrFields randomFields(const std::string& protocol, Random* rng) {
  signal_encoder::FieldLimits limits;
  signal_encoder::fieldLimits(protocol, &limits);
  return {rng->upTo(limits.device), rng->upTo(limits.subdevice), rng->upTo(limits.function),
          rng->upTo(limits.toggle), rng->upTo(limits.extra)};
}

// Within the decoder's limits for strength 0, up to a third beyond them for strength 1.
signal_encoder::Distortion randomDistortion(Random* rng, int strength) {
  signal_encoder::Distortion d;
  const double reach = strength == 0 ? 1.0 : 1.35;
  d.jitter = rng->uniform(0, 0.15 * reach);
  d.skew_us = rng->uniform(-60, 150 * reach);
  d.lead_out = static_cast<signal_encoder::LeadOut>(rng->upTo(3));
  d.carrier_offset = rng->uniform(-0.03, 0.03);
  d.no_carrier = rng->upTo(9) == 0;
  return d;
}

void listEncoderCodes() {
  using signal_encoder::Damage;
  using signal_encoder::Shape;
  const Shape shapes[] = {Shape::kSingleFrame, Shape::kOnceAndRepeat,   Shape::kRepeatOnly,
                          Shape::kManyCopies,  Shape::kSplitFrame,      Shape::kHalfCaught,
                          Shape::kRotated,     Shape::kRepeatFramesOnly};
  const Damage damages[] = {Damage::kNone, Damage::kDropBit, Damage::kExtraBit,
                            Damage::kFlipRedundantBit, Damage::kWrongLeadIn};
  Random rng{12345};
  uint32_t seed = 1;
  for (const std::string& protocol : signal_encoder::protocolNames()) {
    for (int s = 0; s < 8; ++s) {
      for (int d = 0; d < 5; ++d) {
        for (int round = 0; round < 6; ++round) {
          signal_encoder::EncodeOptions options;
          options.shape = shapes[s];
          options.damage = damages[d];
          options.seed = seed++;
          if (round > 0) options.distortion = randomDistortion(&rng, round > 3 ? 1 : 0);
          LearnedCode code;
          if (!signal_encoder::encodeLearnedCode(protocol, randomFields(protocol, &rng), options,
                                                 &code)) {
            continue;
          }
          std::printf("%s/%d/%d/%d:%s\n", protocol.c_str(), s, d, round, decodes(code).c_str());
        }
      }
    }
  }
}

void listOtherCodes() {
  for (int bits = 8; bits <= 128; bits += 8) {
    for (int frames = 1; frames <= 3; ++frames) {
      const LearnedCode code =
          bench_codes::unknownRegularCode(bits, frames, static_cast<uint32_t>(bits + frames));
      std::printf("regular/%d/%d:%s\n", bits, frames, decodes(code).c_str());
    }
  }
  for (int pairs = 4; pairs <= 2046; pairs += pairs < 64 ? 1 : 37) {
    std::printf("noise/%d:%s\n", pairs,
                decodes(bench_codes::noiseCode(pairs, static_cast<uint32_t>(pairs))).c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) listFolder(argv[i]);
  listEncoderCodes();
  listOtherCodes();
  return 0;
}
