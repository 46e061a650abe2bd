// One press of a code as the sending formats play it: the final space the
// protocol gives where a decode knows its frame, and otherwise one long enough
// that a held key never runs frames together.
#include "report/export_code.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "learned/rendered_code.h"
#include "testing/image_builder.h"
#include "testing/lirc_file.h"
#include "testing/report_rows.h"
#include "testing/signal_encoder.h"
#include "testing/tool_runner.h"

namespace {

using signal_encoder::EncodeOptions;
using signal_encoder::LeadOut;
using signal_encoder::Shape;

int learnedCode(ImageBuilder& b, const char* name, const signal_encoder::LearnedCode& code) {
  const auto split = code.words.begin() + 2 * code.once_pairs;
  return b.irCode(name, 0x0000, code.carrier_word, {code.words.begin(), split},
                  {split, code.words.end()});
}

std::vector<LircRemote> remotesOf(const BuiltImage& image, const DecoderLibrary& decoder) {
  std::vector<LircRemote> remotes;
  std::string error;
  const std::string text = outputOf(image, OutputFormat::kLirc, decoder);
  EXPECT_TRUE(readLircFile(text, &remotes, &error)) << error << "\n" << text;
  return remotes;
}

// A Sony12 frame whose lead-out the capture lost ("{lead-out missing}"): the
// exported final space is the one its 45 ms period leaves, not the 600 µs or
// so that the capture kept.
TEST(ExportCode, DecodedCodeEndsInItsProtocolsFinalSpace) {
  const DecoderLibrary library = decoderAt(builtFile(REMTAB_DECODER));
  ASSERT_NE(library.render, nullptr);
  for (const LeadOut leadOut : {LeadOut::kMissing, LeadOut::kKeep}) {
    EncodeOptions options;
    options.shape = Shape::kSingleFrame;
    options.distortion.lead_out = leadOut;
    signal_encoder::LearnedCode sony;
    ASSERT_TRUE(signal_encoder::encodeLearnedCode("Sony12", {1, 0, 21}, options, &sony));
    ImageBuilder b;
    b.button(b.panel(b.device(TopList::H, "TV"), "Main"), "Power",
             b.actionList({irAction(learnedCode(b, "Power", sony))}));
    const BuiltImage image = b.build();
    ASSERT_EQ(rowsOf(image, library.decode).size(), 1u);

    ExportDecode decode;
    decode.protocol = "Sony12";
    decode.device = 1;
    decode.obc = 21;
    CodeTiming frame;
    ASSERT_TRUE(renderDecode(library.render, decode, 40000, &frame));
    const int32_t protocolsFinalSpace = frame.repeat.back();
    EXPECT_GT(protocolsFinalSpace, 20000);

    const std::vector<LircRemote> remotes = remotesOf(image, library);
    ASSERT_EQ(remotes.size(), 1u);
    EXPECT_EQ(remotes[0].gap, protocolsFinalSpace) << static_cast<int>(leadOut);
    ASSERT_EQ(remotes[0].codes.size(), 1u);
    EXPECT_EQ(remotes[0].codes[0].durations.size(), sony.durations.size() - 1);
  }
}

// Codes that nothing decodes: the final space is at least the code's longest
// space and never under 10 ms.
TEST(ExportCode, UndecodedCodeEndsInItsLongestSpaceOrTenMilliseconds) {
  struct Case {
    std::vector<int32_t> durations;
    int32_t finalSpace;
  };
  const Case cases[] = {
      {{500, 1500, 500, 3400}, 10000},
      {{500, 30000, 500, 1500}, 30000},
      {{500, 1500, 500, 45000}, 45000},
  };
  for (const Case& c : cases) {
    ExportCode code;
    code.timing.frequencyHz = 38000;
    code.timing.repeat = c.durations;
    const Press press = pressOf(code, nullptr);
    ASSERT_TRUE(press.playable);
    std::vector<int32_t> expected = c.durations;
    expected.back() = c.finalSpace;
    EXPECT_EQ(press.durations, expected);
  }
}

}  // namespace
