// Driving Burstlex: the fuzz input format and the guarded calls.
#include "fuzz/decoder_call.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

#include "burstlex/burstlex.h"
#include "learned/decoder_contract.h"

namespace {

// Turns bytes into a DecoderCall and runs that call's sequence of attempts under two memory
// arrangements. parseDecoderInput builds the call, and decoderInputOf writes the burst-word form
// that it reads back. decoderFindings runs attemptExact, then attemptGuarded; both only lay out
// the arguments and leave the loop to attempt(). One findings text is passed down through all of
// them, and as soon as it is not empty the work stops. The context carries over between the
// attempts of one run, so each run starts again from the call's own.
constexpr int kAttempts = static_cast<int>(kMaxDecodes);  // as many as the tool asks for
constexpr size_t kTextSize = BURSTLEX_TEXT_BYTES;
constexpr char kTextFill = 0x5A;  // what a text buffer holds beyond its preset NUL
constexpr double kCarrierUnitUs = 0.241246;
constexpr int32_t kMaxCount = 0x3FF;

// Bytes past the end count as 0, so an input of any length parses: with size 2 and data[1] = 3,
// two bytes at 1 give 0x0300.
uint32_t beAt(const uint8_t* data, size_t size, size_t at, int bytes) {
  uint32_t value = 0;
  for (int i = 0; i < bytes; ++i) {
    value = (value << 8) | (at + i < size ? data[at + i] : 0);
  }
  return value;
}

int32_t frequencyOf(uint16_t carrierWord) {
  // Word 0 would make the period 0 and the division below meaningless. Word 0x6D (109) gives a
  // period of 26.2958 us and so 38028 Hz, the fraction dropped.
  if (carrierWord == 0) return 0;
  const double periodUs = carrierWord * kCarrierUnitUs;
  return static_cast<int32_t>(1000.0 / periodUs * 1000.0);
}

// What one attempt left in its arguments.
struct Attempt {
  int32_t context[2];
  int32_t device, subdevice, obc;
  int32_t hex[4];
  std::string protocol, misc, error;

  // Comparing the two vectors of attempts in decoderFindings rests on this, so a new output field
  // must be added here or a difference in it goes unseen.
  bool operator==(const Attempt& o) const {
    return std::equal(context, context + 2, o.context) && device == o.device &&
           subdevice == o.subdevice && obc == o.obc && std::equal(hex, hex + 4, o.hex) &&
           protocol == o.protocol && misc == o.misc && error == o.error;
  }
};

// The twelve arguments of one attempt, wherever they are kept.
struct Arguments {
  int32_t* context;
  int32_t* durations;
  int32_t* device;
  int32_t* subdevice;
  int32_t* obc;
  int32_t* hex;
  char* text[3];  // protocol, misc, error
};

const char* const kTextNames[3] = {"protocol", "misc", "error"};

// Presets as the tool does, except that the text bytes behind the leading NUL
// hold a fill, so that a missing terminator is seen.
void preset(const Arguments& a) {
  *a.device = *a.subdevice = *a.obc = -1;
  std::fill(a.hex, a.hex + 4, -1);
  for (char* text : a.text) {
    std::memset(text, kTextFill, kTextSize);
    text[0] = '\0';
  }
}

// Calls the entry point for each attempt until one brings no decode.
std::vector<Attempt> attempt(const DecoderCall& call, const Arguments& a,
                             const std::function<bool(std::string*)>& afterCall,
                             std::string* findings) {
  std::vector<Attempt> attempts;
  // Set once and not in preset(), because each attempt has to continue from the context the one
  // before it left.
  std::copy(call.context, call.context + 2, a.context);
  for (int i = 0; i < kAttempts && findings->empty(); ++i) {
    preset(a);
    Burstlex(a.context, a.durations, call.frequencyHz, call.once, call.repeat, a.text[0], a.device,
             a.subdevice, a.obc, a.hex, a.text[1], a.text[2]);
    Attempt result{};
    // The outputs are copied out because the next round presets and overwrites the same memory.
    std::copy(a.context, a.context + 2, result.context);
    result.device = *a.device;
    result.subdevice = *a.subdevice;
    result.obc = *a.obc;
    std::copy(a.hex, a.hex + 4, result.hex);
    for (int t = 0; t < 3; ++t) {
      // This search has to come before the texts become strings below: without a NUL, the string
      // constructor would read on past the buffer.
      const void* end = std::memchr(a.text[t], '\0', kTextSize);
      if (end == nullptr) {
        *findings = std::string("no terminator in the 128 bytes of ") + kTextNames[t];
        return attempts;
      }
    }
    result.protocol = a.text[0];
    result.misc = a.text[1];
    result.error = a.text[2];
    if (!std::equal(call.durations.begin(), call.durations.end(), a.durations)) {
      *findings = "the durations were changed";
      return attempts;
    }
    if (!afterCall(findings)) return attempts;
    // An empty protocol ends the sequence, but that last attempt is still kept, so the comparison
    // of the two runs covers it too.
    const bool decoded = !result.protocol.empty();
    attempts.push_back(std::move(result));
    if (!decoded) break;
  }
  return attempts;
}

// Every argument in an allocation of its own exact size.
std::vector<Attempt> attemptExact(const DecoderCall& call, std::string* findings) {
  const size_t n = call.durations.size();
  // With no durations this is an allocation of zero elements: the pointer is not null, yet reading
  // even one element is out of bounds.
  std::unique_ptr<int32_t[]> durations(new int32_t[n]);
  std::copy(call.durations.begin(), call.durations.end(), durations.get());
  std::unique_ptr<int32_t[]> context(new int32_t[2]);
  std::unique_ptr<int32_t> device(new int32_t), subdevice(new int32_t), obc(new int32_t);
  std::unique_ptr<int32_t[]> hex(new int32_t[4]);
  std::unique_ptr<char[]> protocol(new char[kTextSize]), misc(new char[kTextSize]),
      error(new char[kTextSize]);
  const Arguments a{context.get(),
                    durations.get(),
                    device.get(),
                    subdevice.get(),
                    obc.get(),
                    hex.get(),
                    {protocol.get(), misc.get(), error.get()}};
  return attempt(
      call, a, [](std::string*) { return true; }, findings);
}

// Every argument in one block, each between guard bytes.
class GuardedBlock {
 public:
  size_t add(size_t size) {
    // Rounds up to a multiple of 16 after at least 32 guard bytes. The first region lies at (0 +
    // 32 + 15) / 16 * 16 = 32; if it holds 4 bytes, the next lies at (36 + 32 + 15) / 16 * 16 =
    // 80.
    const size_t at = (cursor_ + kGuard + 15) / 16 * 16;
    regions_.push_back({at, size});
    cursor_ = at + size;
    return regions_.size() - 1;
  }
  // Call this after the last add() and before the first at(): only here do the bytes exist, and a
  // later resize would leave earlier pointers dangling. The block also ends with 32 guard bytes.
  void seal() { bytes_.assign(cursor_ + kGuard, kGuardByte); }
  template <typename T>
  T* at(size_t region) {
    return reinterpret_cast<T*>(bytes_.data() + regions_[region].at);
  }
  // The first byte outside every region that is not the guard byte, or -1.
  long firstDamagedGuard() const {
    // Walks the gaps in ascending order, which holds because add() only moves the cursor forward.
    // A region of size 0 simply joins the gaps on its two sides.
    size_t from = 0;
    for (const Region& r : regions_) {
      for (size_t i = from; i < r.at; ++i) {
        if (bytes_[i] != kGuardByte) return static_cast<long>(i);
      }
      from = r.at + r.size;
    }
    for (size_t i = from; i < bytes_.size(); ++i) {
      if (bytes_[i] != kGuardByte) return static_cast<long>(i);
    }
    return -1;
  }

 private:
  static constexpr size_t kGuard = 32;
  static constexpr uint8_t kGuardByte = 0xA5;
  struct Region {
    size_t at, size;
  };
  std::vector<Region> regions_;
  std::vector<uint8_t> bytes_;
  size_t cursor_ = 0;
};

std::vector<Attempt> attemptGuarded(const DecoderCall& call, std::string* findings) {
  GuardedBlock block;
  const size_t n = call.durations.size();
  const size_t durations = block.add(n * sizeof(int32_t));
  const size_t context = block.add(2 * sizeof(int32_t));
  const size_t device = block.add(sizeof(int32_t));
  const size_t subdevice = block.add(sizeof(int32_t));
  const size_t obc = block.add(sizeof(int32_t));
  const size_t hex = block.add(4 * sizeof(int32_t));
  const size_t protocol = block.add(kTextSize);
  const size_t misc = block.add(kTextSize);
  const size_t error = block.add(kTextSize);
  block.seal();
  std::copy(call.durations.begin(), call.durations.end(), block.at<int32_t>(durations));
  const Arguments a{block.at<int32_t>(context),
                    block.at<int32_t>(durations),
                    block.at<int32_t>(device),
                    block.at<int32_t>(subdevice),
                    block.at<int32_t>(obc),
                    block.at<int32_t>(hex),
                    {block.at<char>(protocol), block.at<char>(misc), block.at<char>(error)}};
  // Runs after each attempt, so damage is reported before a further call can add to it.
  auto guardsIntact = [&block](std::string* out) {
    const long damaged = block.firstDamagedGuard();
    if (damaged < 0) return true;
    *out = "a guard byte between the arguments was written, at block offset " +
           std::to_string(damaged);
    return false;
  };
  return attempt(call, a, guardsIntact, findings);
}

}  // namespace

DecoderCall parseDecoderInput(const uint8_t* data, size_t size) {
  DecoderCall call;
  const uint8_t flags = size > 0 ? data[0] : 0;
  // The mask keeps the low 10 bits of the two bytes, so FF FF gives 1023.
  call.once = static_cast<int32_t>(beAt(data, size, 1, 2)) & kMaxCount;
  call.repeat = static_cast<int32_t>(beAt(data, size, 3, 2)) & kMaxCount;
  // Read whatever the flags say, because the burst words below need a period. With a raw frequency
  // the same two bytes are also its upper half.
  const uint16_t carrierWord = static_cast<uint16_t>(beAt(data, size, 5, 2));
  // Tested first, so no carrier wins when both frequency flags are set.
  if (flags & kNoCarrier) {
    call.frequencyHz = 0;
  } else if (flags & kRawFrequency) {
    call.frequencyHz = static_cast<int32_t>(beAt(data, size, 5, 4));
  } else {
    call.frequencyHz = frequencyOf(carrierWord);
  }
  if (flags & kGivenContext) {
    call.context[0] = static_cast<int32_t>(beAt(data, size, 9, 4));
    call.context[1] = static_cast<int32_t>(beAt(data, size, 13, 4));
  }
  const int width = (flags & kRawDurations) ? 4 : 2;
  // The test keeps the unsigned subtraction from wrapping on a short input, and the division drops
  // a duration that is cut off at the end.
  const size_t held = size > kDecoderInputHead ? (size - kDecoderInputHead) / width : 0;
  const int32_t pairs = static_cast<int32_t>(std::min<size_t>(held / 2, kMaxCount * 2));
  // Once pairs have first claim on what is held. Counts 5 and 4 with 7 pairs become 5 and 2; with
  // 3 pairs they become 3 and 0.
  call.repeat = std::min(call.repeat, std::max(0, pairs - call.once));
  call.once = std::min(call.once, pairs);
  // Carrier word 0 counts as 1 here, so that burst words do not all turn into durations of 0.
  const double periodUs = (carrierWord == 0 ? 1 : carrierWord) * kCarrierUnitUs;
  for (int32_t i = 0; i < 2 * (call.once + call.repeat); ++i) {
    // With word 21 and carrier 0x6D this is 21 * 26.2958, cut to 552 us. Even 0xFFFF for both
    // gives about 1.04e9, which fits an int32_t.
    const uint32_t raw = beAt(data, size, kDecoderInputHead + i * width, width);
    call.durations.push_back(width == 4 ? static_cast<int32_t>(raw)
                                        : static_cast<int32_t>(raw * periodUs));
  }
  return call;
}

std::vector<uint8_t> decoderInputOf(uint16_t carrierWord, bool noCarrier, int32_t once,
                                    int32_t repeat, const std::vector<uint16_t>& words) {
  // The context bytes stay 0 and their flag unset. `words` should hold 2 * (once + repeat)
  // entries, since parsing cuts the counts to what is there.
  std::vector<uint8_t> input(kDecoderInputHead, 0);
  input[0] = noCarrier ? kNoCarrier : 0;
  input[1] = static_cast<uint8_t>(once >> 8);
  input[2] = static_cast<uint8_t>(once);
  input[3] = static_cast<uint8_t>(repeat >> 8);
  input[4] = static_cast<uint8_t>(repeat);
  input[5] = static_cast<uint8_t>(carrierWord >> 8);
  input[6] = static_cast<uint8_t>(carrierWord);
  for (uint16_t word : words) {
    input.push_back(static_cast<uint8_t>(word >> 8));
    input.push_back(static_cast<uint8_t>(word));
  }
  return input;
}

std::string decoderFindings(const DecoderCall& call) {
  std::string findings;
  const std::vector<Attempt> exact = attemptExact(call, &findings);
  if (!findings.empty()) return findings;
  const std::vector<Attempt> guarded = attemptGuarded(call, &findings);
  if (!findings.empty()) return findings;
  // Vectors of different length also differ, so a run that stops earlier is caught as well.
  if (exact != guarded) return "the same call gave different results a second time";
  return findings;
}
