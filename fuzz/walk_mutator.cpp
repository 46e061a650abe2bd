// Structure-aware mutations of configuration images.
#include "fuzz/walk_mutator.h"

#include <algorithm>

#include "fuzz/image_map.h"
#include "testing/image_builder.h"

namespace {

// Every type word the IR code dispatch hands to an interpreter.
constexpr uint16_t kDispatchedTypes[] = {0x0000, 0x0001, 0x5000, 0x5001, 0x6000, 0x7000,
                                         0x8000, 0x9000, 0x900A, 0x900B, 0x900E};
// The order matters: randomCode draws from the first four only, while retypeIrCode and
// appendIrCode pick from all seven.
constexpr uint16_t kCarriers[] = {0x006D, 0x0073, 0x0068, 0x0064, 0x0001, 0xFFFF, 0};
// Mask for the once and repeat count words of an IR code: the low ten bits, so at most 1023 pairs
// each.
constexpr uint32_t kMaxCount = 0x3FF;

// Makes one change to an image in place, guided by a map of where its records and fields lie. The
// map is taken once, at construction, and is not refreshed, so after a change that succeeds its
// offsets may be out of date; mutateImage stops at the first success. Appending leaves the mapped
// offsets valid, since existing bytes do not move. The object keeps a reference to the caller's
// vector, which must outlive it.
class Mutation {
 public:
  Mutation(std::vector<uint8_t>& image, size_t maxSize, uint32_t seed)
      : image_(image), maxSize_(maxSize), random_(seed), map_(mapImage(image)) {}

  // Answers false when the chosen change found nothing to work on.
  bool run(int op) {
    switch (op) {
      case 0:
        return retarget();
      case 1:
        return setCounts();
      case 2:
        return setChildType();
      case 3:
        return setAction();
      case 4:
        return retypeIrCode();
      case 5:
        return reshapeIrCode();
      case 6:
        return fixIrLength();
      case 7:
        return setIrData();
      case 8:
        return appendIrCode();
      case 9:
        return appendFrameChain();
      case 10:
        return appendActionList();
      case 11:
        return toggleFlag();
      case 12:
        return truncate();
      default:
        return false;
    }
  }
  // Must equal the number of cases in run: mutateImage draws op from 0 to kOps - 1, so a case
  // added without raising this would not be drawn.
  static constexpr int kOps = 13;

  // Lent to mutateImage, so that its own choices and those of the operations come from one
  // sequence fixed by the seed.
  std::mt19937& random() { return random_; }

 private:
  // Gives a value from 0 to n - 1, and 0 for n = 0, which avoids a division by zero.
  uint32_t below(uint32_t n) { return n == 0 ? 0 : static_cast<uint32_t>(random_() % n); }
  bool oneIn(uint32_t n) { return below(n) == 0; }
  // The vector must not be empty, since below(0) would still index element 0. Callers test for
  // that first.
  template <typename T>
  T pick(const std::vector<T>& values) {
    return values[below(static_cast<uint32_t>(values.size()))];
  }
  template <typename T, size_t N>
  T pick(const T (&values)[N]) {
    return values[below(N)];
  }
  std::vector<uint32_t>& of(Field field) { return map_.of(field); }
  std::vector<uint32_t>& of(Record record) { return map_.of(record); }

  uint32_t size() const { return static_cast<uint32_t>(image_.size()); }
  // Offsets come from images that may be damaged, so a read past the end gives 0 and a write past
  // the end is dropped. The wider accessors are built on these two and inherit that. Values are
  // big-endian: bytes 12 34 read as 0x1234.
  uint8_t get8(uint32_t at) const { return at < image_.size() ? image_[at] : 0; }
  uint16_t get16(uint32_t at) const { return static_cast<uint16_t>(get8(at) << 8 | get8(at + 1)); }
  uint32_t get32(uint32_t at) const { return uint32_t{get16(at)} << 16 | get16(at + 2); }
  void put8(uint32_t at, uint32_t v) {
    if (at < image_.size()) image_[at] = static_cast<uint8_t>(v);
  }
  void put16(uint32_t at, uint32_t v) {
    put8(at, v >> 8);
    put8(at + 1, v);
  }
  void put32(uint32_t at, uint32_t v) {
    put16(at, v >> 16);
    put16(at + 2, v);
  }

  // Appends `bytes`; answers their offset, or 0 when the image would grow too long.
  uint32_t append(const std::vector<uint8_t>& bytes) {
    // Padding to 64 bytes means that no appended record can start at 0, which leaves 0 free to
    // signal failure. Callers that compute the offset beforehand use max(size(), 64) to match.
    if (image_.size() < 64) image_.resize(64, 0);
    // The 4 covers the zero bytes added behind the record.
    if (image_.size() + bytes.size() + 4 > maxSize_) return 0;
    const uint32_t at = size();
    image_.insert(image_.end(), bytes.begin(), bytes.end());
    image_.insert(image_.end(), 4, 0);  // a stored text needs one more byte behind it
    return at;
  }

  // Draws from the records of all kinds together, so the result may be the wrong kind for the
  // field. It is 0 when the map holds no records.
  uint32_t someRecord() {
    std::vector<uint32_t> all;
    for (const auto& records : map_.records) all.insert(all.end(), records.begin(), records.end());
    return all.empty() ? 0 : pick(all);
  }

  // A pointer value for a field of `kind`: mostly a record the field may
  // lead to, now and then zero, the field's own neighbourhood, or far off.
  uint32_t targetFor(Field kind, uint32_t field) {
    // Four of the ten outcomes are deliberate misfits; the other six go on to pick a target of the
    // matching kind.
    switch (below(10)) {
      case 0:
        return 0;
      case 1:
        // An offset at the end of the image or up to 63 bytes beyond it.
        return size() + below(64);
      case 2:
        // Up to 63 bytes before the field or the field itself, which can make a record overlap or
        // contain itself. For a small offset the unsigned subtraction wraps to a very large one.
        return field - below(64);
      case 3:
        return someRecord() | (oneIn(2) ? 0x80000000u : 0);
      default:
        break;
    }
    std::vector<uint32_t> choices;
    auto add = [&](Record r) { choices.insert(choices.end(), of(r).begin(), of(r).end()); };
    switch (kind) {
      case Field::DevicePointer:
        add(Record::Device);
        break;
      case Field::PanelPointer:
        add(Record::Panel);
        break;
      case Field::ChildPointer:
        add(Record::Frame), add(Record::Button);
        break;
      case Field::ActionListPointer:
        add(Record::ActionList);
        break;
      case Field::IrCodePointer:
        add(Record::IrCode);
        break;
      default: {
        // Texts are not looked up as records, so the candidates are the values that the image's
        // text pointers already hold.
        std::vector<uint32_t> texts;
        for (uint32_t at : of(Field::TextPointer)) texts.push_back(get32(at));
        choices = texts;
        break;
      }
    }
    return choices.empty() ? someRecord() : pick(choices);
  }

  // The kind is drawn before the field, so a kind with few fields is chosen as often as one with
  // many.
  bool retarget() {
    const Field kinds[] = {Field::DevicePointer,     Field::PanelPointer,  Field::ChildPointer,
                           Field::ActionListPointer, Field::IrCodePointer, Field::TextPointer};
    const Field kind = pick(kinds);
    if (of(kind).empty()) return false;
    const uint32_t field = pick(of(kind));
    const uint32_t target = targetFor(kind, field);
    put32(field, target);
    // In three of four cases the type byte, four bytes after the start of the pointer, is made to
    // agree with the new target: 0 for a frame, 1 otherwise. In the rest it keeps its old value
    // and may contradict the target.
    if (kind == Field::ChildPointer && !oneIn(4)) {
      const std::vector<uint32_t>& frames = of(Record::Frame);
      put8(field + 4, std::find(frames.begin(), frames.end(), target) != frames.end() ? 0 : 1);
    }
    return true;
  }

  // The count is stored in two neighbouring bytes. Both usually get the same value; one time in
  // five the second is drawn on its own, so that they can disagree. The mask wraps the neighbours
  // of the old count: 0 - 1 becomes 255 and 255 + 1 becomes 0.
  bool setCounts() {
    if (of(Field::CountPair).empty()) return false;
    const uint32_t at = pick(of(Field::CountPair));
    const uint32_t now = get8(at);
    const uint32_t values[] = {0, 1, 2, 3, 255, now + 1, now - 1, below(256), below(16)};
    const uint32_t count = pick(values) & 0xFF;
    put8(at, count);
    put8(at + 1, oneIn(5) ? below(256) : count);
    return true;
  }

  // Changes only the type byte, so an unchanged target gets read as another kind of child.
  bool setChildType() {
    if (of(Field::ChildPointer).empty()) return false;
    const uint32_t types[] = {0, 1, 2, 255, below(256)};
    put8(pick(of(Field::ChildPointer)) + 4, pick(types));
    return true;
  }

  bool setAction() {
    if (of(Field::IrCodePointer).empty()) return false;
    // An action takes nine bytes: a type byte, a four-byte word, then the code pointer at offset
    // 5. A pointer field at 105 thus belongs to the action at 100.
    const uint32_t action = pick(of(Field::IrCodePointer)) - 5;
    // Half the time the action gets the form that useCode writes, type 1 and word 0; a quarter of
    // the time only the word changes, and a quarter only the type.
    if (oneIn(2)) {
      put8(action, 1);
      put32(action + 1, 0);
    } else if (oneIn(2)) {
      put32(action + 1, oneIn(2) ? 1 : static_cast<uint32_t>(random_()));
    } else {
      put8(action, below(256));
    }
    return true;
  }

  // Read from the header flags at each use, because the size of the fixed part depends on them.
  // The last eight bytes before the data are the type at head - 8, the carrier at head - 6, the
  // once count at head - 4 and the repeat count at head - 2.
  uint32_t irHead() const { return irCodeHeadOf(get32(kHeaderFlagsOffset)); }

  // The burst data stays as it is, so the interpreter of the new type meets words that were laid
  // out for another.
  bool retypeIrCode() {
    if (of(Record::IrCode).empty()) return false;
    const uint32_t words = pick(of(Record::IrCode)) + irHead() - 8;
    put16(words, oneIn(8) ? below(0x10000) : pick(kDispatchedTypes));
    if (oneIn(3)) put16(words + 2, pick(kCarriers));
    return true;
  }

  // Makes the length word agree with the counts, after clearing the count bits above the mask. A
  // pair is two 16-bit words, so a head of 20 with 2 once pairs and 3 repeat pairs gives 20 + 4 *
  // 5 = 40.
  bool fixIrLength() {
    if (of(Record::IrCode).empty()) return false;
    const uint32_t record = pick(of(Record::IrCode));
    const uint32_t head = irHead();
    const uint32_t pairs =
        (get16(record + head - 4) & kMaxCount) + (get16(record + head - 2) & kMaxCount);
    put16(record + head - 4, get16(record + head - 4) & kMaxCount);
    put16(record + head - 2, get16(record + head - 2) & kMaxCount);
    put16(record, head + 4 * pairs);
    return true;
  }

  bool setIrData() {
    if (of(Record::IrCode).empty()) return false;
    const uint32_t record = pick(of(Record::IrCode));
    const uint32_t head = irHead();
    const uint32_t words =
        2 * ((get16(record + head - 4) & kMaxCount) + (get16(record + head - 2) & kMaxCount));
    // Without data words there is nothing to change, and below(0) would pick the first word behind
    // the head.
    if (words == 0) return false;
    // Makes one to eight changes, which may hit the same word twice. Positions follow the declared
    // counts, not the image's length; put16 drops what falls behind the end and keeps the low 16
    // bits of values such as now * 2.
    for (uint32_t k = 1 + below(8); k > 0; --k) {
      const uint32_t at = record + head + 2 * below(words);
      const uint32_t now = get16(at);
      const uint32_t values[] = {below(256), below(0x10000), now + 1, now - 1, now * 2, now / 2, 0,
                                 0xFFFF,     1u << below(16)};
      put16(at, pick(values));
    }
    return true;
  }

  // Burst words of a pulse-distance signal: lead-in, bits, lead-out, in
  // carrier periods, roughly what a learned code holds.
  std::vector<uint16_t> learnedWords(uint32_t pairs) {
    std::vector<uint16_t> words;
    const uint32_t unit = 10 + below(40);
    words.push_back(static_cast<uint16_t>(16 * unit));
    words.push_back(static_cast<uint16_t>(8 * unit));
    // Leaves room for the lead-out pair. With 4 pairs the lead-in takes 2 words, the loop adds 4,
    // and the lead-out brings the total to 8.
    while (words.size() + 2 < 2 * pairs) {
      words.push_back(static_cast<uint16_t>(unit));
      words.push_back(static_cast<uint16_t>(oneIn(2) ? unit : 3 * unit));
    }
    words.push_back(static_cast<uint16_t>(unit));
    words.push_back(static_cast<uint16_t>(1000 + below(4000)));
    // Only matters for fewer than two pairs, where lead-in and lead-out together already exceed
    // the requested length.
    words.resize(2 * pairs);
    for (uint16_t& w : words) {
      // Shifts about one word in ten by -2 to +2. The smallest word is a unit of 10, so this
      // cannot wrap below zero.
      if (oneIn(10)) w = static_cast<uint16_t>(w + below(5) - 2);
    }
    return words;
  }

  // Types 0 and 1 get a learned signal three times in four. Everything else gets noise, two thirds
  // of it below 256. Both ways give exactly 2 * pairs words, as irRecord's length field needs.
  std::vector<uint16_t> dataWords(uint16_t type, uint32_t pairs) {
    if (type <= 1 && !oneIn(4)) return learnedWords(pairs);
    std::vector<uint16_t> words(2 * pairs);
    for (uint16_t& w : words) w = static_cast<uint16_t>(oneIn(3) ? random_() : below(256));
    return words;
  }

  // Lays a code out in stored order: length, name pointer, extension words if there are any, type,
  // carrier, counts, data. `words` must hold 2 * (once + repeat) entries, because the length is
  // computed from the counts and not from the vector.
  std::vector<uint8_t> irRecord(uint16_t type, uint16_t carrier, uint32_t once, uint32_t repeat,
                                const std::vector<uint16_t>& words, uint32_t name) {
    std::vector<uint8_t> bytes;
    auto add16 = [&bytes](uint32_t v) {
      bytes.push_back(static_cast<uint8_t>(v >> 8));
      bytes.push_back(static_cast<uint8_t>(v));
    };
    add16(irHead() + 4 * (once + repeat));
    add16(name >> 16);
    add16(name & 0xFFFF);
    // The three extension words exist only with the 20-byte head. Leaving them out there would
    // shift the type and all that follows by six bytes.
    if (irHead() == 20) {
      for (int i = 0; i < 3; ++i) add16(oneIn(2) ? 0 : below(0x10000));
    }
    add16(type);
    add16(carrier);
    add16(once);
    add16(repeat);
    for (uint16_t w : words) add16(w);
    return bytes;
  }

  // One time in twenty the count ranges up to 2046, twice what one count word can hold. Otherwise
  // it is 4 to 43 for types 0 and 1, and 0 to 9 for the rest.
  uint32_t somePairs(uint16_t type) {
    if (oneIn(20)) return below(2 * kMaxCount + 1);
    return type <= 1 ? 4 + below(40) : below(10);
  }

  // Reuses the target of an existing text pointer, so several records may share one text. Gives 0
  // a quarter of the time, or when the image has no text pointers.
  uint32_t nameForCode() {
    if (of(Field::TextPointer).empty() || oneIn(4)) return 0;
    return get32(pick(of(Field::TextPointer)));
  }

  // Points an action (type 1, first word 0) at `record`.
  void useCode(uint32_t record) {
    // Callers have checked that at least one such field exists, as pick requires.
    const uint32_t field = pick(of(Field::IrCodePointer));
    put8(field - 5, 1);
    put32(field - 4, 0);
    put32(field, record);
  }

  // Replaces a code by an appended copy with a new number of pairs, keeping type, carrier and
  // name. The old record cannot grow where it stands, so its bytes stay and the pointers move
  // instead.
  bool reshapeIrCode() {
    if (of(Record::IrCode).empty() || of(Field::IrCodePointer).empty()) return false;
    const uint32_t old = pick(of(Record::IrCode));
    const uint32_t head = irHead();
    const uint16_t type = get16(old + head - 8);
    const uint32_t pairs = somePairs(type);
    const uint32_t once = std::min(pairs, oneIn(2) ? below(pairs + 1) : pairs / 2);
    std::vector<uint16_t> words = dataWords(type, pairs);
    const uint32_t held =
        2 * ((get16(old + head - 4) & kMaxCount) + (get16(old + head - 2) & kMaxCount));
    // The coin toss is part of the loop condition, so the copy stops at the first miss: half the
    // time no old word is kept, a quarter of the time just one.
    for (uint32_t k = 0; k < held && k < words.size() && oneIn(2); ++k)
      words[k] = get16(old + head + 2 * k);
    const uint32_t at =
        append(irRecord(type, get16(old + head - 6), once, pairs - once, words, get32(old + 2)));
    if (at == 0) return false;
    // Every mapped pointer to the old code is moved, so actions that shared it go on sharing the
    // new one.
    for (uint32_t field : of(Field::IrCodePointer)) {
      if (get32(field) == old) put32(field, at);
    }
    return true;
  }

  bool appendIrCode() {
    // Without an action there is nothing to point at a new code, so an action list is tried
    // instead.
    if (of(Field::IrCodePointer).empty()) return appendActionList();
    const uint16_t type = oneIn(8) ? static_cast<uint16_t>(random_()) : pick(kDispatchedTypes);
    const uint32_t pairs = somePairs(type);
    const uint32_t once = oneIn(3) ? 0 : oneIn(2) ? pairs : below(pairs + 1);
    // The once count is capped at 1023 and the excess goes to the repeat count: 2000 pairs, all
    // meant for once, become 1023 and 977. The total stays the same, so the data still fits.
    const uint32_t at =
        append(irRecord(type, pick(kCarriers), std::min(once, kMaxCount),
                        pairs - std::min(once, kMaxCount), dataWords(type, pairs), nameForCode()));
    if (at == 0) return false;
    useCode(at);
    return true;
  }

  // A chain of frames, each holding the next; the last holds a button or
  // frame of the image, or the first of the chain.
  bool appendFrameChain() {
    if (of(Field::ChildPointer).empty()) return false;
    // A third of the chains are 60 to 69 frames deep, the others 1 to 8.
    const uint32_t depth = oneIn(3) ? 60 + below(10) : 1 + below(8);
    const uint32_t head = frameHeadOf(get32(kHeaderFlagsOffset));
    // One frame is its head, the two count bytes and a single nine-byte child entry.
    const uint32_t frameSize = head + 2 + 9;
    if (image_.size() + depth * frameSize + 4 > maxSize_) return false;
    // The frames hold absolute offsets to one another, so the place where append will put them
    // must be known beforehand. With a frameSize of 20 and first at 1000, the frames lie at 1000,
    // 1020, 1040 and so on.
    const uint32_t first = std::max<uint32_t>(size(), 64);
    std::vector<uint8_t> bytes(depth * frameSize, 0);
    uint32_t lastType = 1, lastTarget = 0;
    if (!of(Record::Button).empty() && !oneIn(4)) {
      lastTarget = pick(of(Record::Button));
    } else if (!of(Record::Frame).empty() && oneIn(2)) {
      lastType = 0, lastTarget = pick(of(Record::Frame));
    } else {
      // Pointing the last frame back at the first closes the chain into a loop.
      lastType = 0, lastTarget = first;
    }
    for (uint32_t i = 0; i < depth; ++i) {
      uint8_t* frame = bytes.data() + i * frameSize;
      frame[head] = frame[head + 1] = 1;
      const bool last = i + 1 == depth;
      const uint32_t target = last ? lastTarget : first + (i + 1) * frameSize;
      // In a child entry the pointer takes bytes 4 to 7, high byte first, and the type is byte 8.
      // Inner entries have type 0, a frame.
      uint8_t* entry = frame + head + 2;
      for (int k = 0; k < 4; ++k) entry[4 + k] = static_cast<uint8_t>(target >> (24 - 8 * k));
      entry[8] = static_cast<uint8_t>(last ? lastType : 0);
    }
    // Also catches the failure result 0, since first is at least 64. No existing field has been
    // changed at this point.
    if (append(bytes) != first) return false;
    const uint32_t field = pick(of(Field::ChildPointer));
    put32(field, first);
    put8(field + 4, 0);
    return true;
  }

  // The new list replaces the target of one existing list pointer. Its count is at most 255 and
  // fits the count bytes. Actions point at codes already in the image, or at 0 if it has none.
  bool appendActionList() {
    const std::vector<uint32_t>& lists = of(Field::ActionListPointer);
    if (lists.empty()) return false;
    const uint32_t count = oneIn(4) ? 1 : 1 + below(oneIn(10) ? 255 : 12);
    std::vector<uint8_t> bytes(2 + 9 * count, 0);
    bytes[0] = bytes[1] = static_cast<uint8_t>(count);
    const uint32_t at = std::max<uint32_t>(size(), 64);
    for (uint32_t i = 0; i < count; ++i) {
      uint8_t* action = bytes.data() + 2 + 9 * i;
      action[0] = oneIn(6) ? static_cast<uint8_t>(below(256)) : 1;
      const uint32_t code = of(Record::IrCode).empty() ? 0 : pick(of(Record::IrCode));
      for (int k = 0; k < 4; ++k) action[5 + k] = static_cast<uint8_t>(code >> (24 - 8 * k));
    }
    if (append(bytes) != at) return false;
    put32(pick(lists), at);
    return true;
  }

  // Flips one layout flag without moving any bytes, so the existing records are read with other
  // head sizes or another layout than they were written for.
  bool toggleFlag() {
    const uint32_t flags[] = {kFlagLayoutVersion1, kFlagLayoutVersion2, kFlagExtensionWords};
    if (image_.size() < kHeaderFlagsOffset + 4) return false;
    put32(kHeaderFlagsOffset, get32(kHeaderFlagsOffset) ^ pick(flags));
    return true;
  }

  bool truncate() {
    if (image_.empty()) return false;
    // The new length is below the old one, so at least one byte goes, and the image may become
    // empty.
    image_.resize(below(size()));
    return true;
  }

  std::vector<uint8_t>& image_;
  size_t maxSize_;
  std::mt19937 random_;
  ImageMap map_;
};

uint32_t draw(std::mt19937& random) {
  return static_cast<uint32_t>(random());
}

// Gives 0 to 9 characters, about a quarter of them any byte from 1 to 255 and the rest small
// letters. Zero is left out because it would end a stored text early.
std::string randomName(std::mt19937& random) {
  std::string name;
  for (uint32_t n = draw(random) % 10; n > 0; --n) {
    name.push_back(static_cast<char>(draw(random) % 4 == 0 ? 1 + draw(random) % 255
                                                           : 'a' + draw(random) % 26));
  }
  return name;
}

// No text at all is a different case from an empty one, which randomName can also return.
Text randomText(std::mt19937& random) {
  if (draw(random) % 6 == 0) return std::nullopt;
  return randomName(random);
}

int randomCode(ImageBuilder& b, std::mt19937& random) {
  IrCodeParts parts;
  parts.name = randomText(random);
  parts.type = kDispatchedTypes[draw(random) % std::size(kDispatchedTypes)];
  parts.carrier = kCarriers[draw(random) % 4];
  const uint32_t pairs = parts.type <= 1 ? 4 + draw(random) % 30 : draw(random) % 8;
  const uint32_t once = draw(random) % (pairs + 1);
  // The first 2 * once words go to the once part and the rest to the repeat part. With 5 pairs and
  // once = 2, that is 4 words and then 6.
  for (uint32_t i = 0; i < 2 * pairs; ++i) {
    const auto word =
        static_cast<uint16_t>(draw(random) % 2 ? draw(random) % 256 : draw(random) % 0x10000);
    (i < 2 * once ? parts.once : parts.repeat).push_back(word);
  }
  for (uint16_t& w : parts.extension)
    w = static_cast<uint16_t>(draw(random) % 3 == 0 ? random() : 0);
  return b.irCode(parts);
}

// Builds one to four actions. Each IR action gets a code of its own, so lists made here do not
// share codes.
int randomList(ImageBuilder& b, std::mt19937& random) {
  std::vector<ActionEntry> actions;
  for (uint32_t n = 1 + draw(random) % 4; n > 0; --n) {
    actions.push_back(draw(random) % 8 == 0 ? rawAction(static_cast<uint8_t>(random()), 0, 0)
                                            : irAction(randomCode(b, random)));
  }
  return b.actionList(actions);
}

// Adds up to three children to the parent, calling itself for each frame. Depth starts at 0 under
// a panel and frames stop at 4, so at most four frames nest and the recursion ends.
void randomChildren(ImageBuilder& b, std::mt19937& random, int parent, int depth) {
  for (uint32_t n = draw(random) % 4; n > 0; --n) {
    if (depth < 4 && draw(random) % 3 == 0) {
      randomChildren(b, random, b.frame(parent), depth + 1);
    } else {
      b.button(parent, randomText(random), draw(random) % 5 == 0 ? -1 : randomList(b, random));
    }
  }
}

}  // namespace

std::vector<uint8_t> randomImage(std::mt19937& random) {
  const uint32_t flags[] = {0, 0x100, 0x800, 0x900, 0x40000, 0x40100, 0x40800};
  ImageBuilder b(flags[draw(random) % std::size(flags)]);
  // The layout version indexes the two tables below, so it must be 0, 1 or 2. It decides how many
  // key slots a device has and how many of them carry names.
  const int layout = layoutVersionOf(b.headerFlags);
  const int namedSlots[3] = {2, 4, 2};
  const int slots[3] = {8, 10, 15};
  for (uint32_t n = 1 + draw(random) % 3; n > 0; --n) {
    const int device = b.device(static_cast<TopList>(draw(random) % 3), randomText(random));
    for (uint32_t k = draw(random) % 3; k > 0; --k) {
      const int slot = static_cast<int>(draw(random) % slots[layout]);
      b.keySlot(device, slot, randomList(b, random));
    }
    for (int slot : {1, 2, 8, 9}) {
      // Slots 8 and 9 get names only in the layout with four named slots; 1 and 2 may get them in
      // each layout.
      if ((slot < 3 || namedSlots[layout] == 4) && draw(random) % 2) {
        b.keyName(device, slot, randomText(random));
      }
    }
    for (uint32_t k = draw(random) % 3; k > 0; --k) {
      randomChildren(b, random, b.panel(device, randomText(random)), 0);
    }
  }
  return b.build().bytes;
}

void mutateImage(std::vector<uint8_t>& image, size_t maxSize, uint32_t seed,
                 ByteMutator byteMutate) {
  Mutation mutation(image, maxSize, seed);
  std::mt19937& random = mutation.random();
  // Of 100 rolls, 2 build a new image, 70 try a structural change and 28 go straight to the byte
  // mutator. An image under 64 bytes is always sent to the first branch.
  const uint32_t roll = draw(random) % 100;
  if (roll < 2 || image.size() < 64) {
    std::vector<uint8_t> fresh = randomImage(random);
    // A new image that exceeds the limit is dropped and the old one stays as it was.
    if (fresh.size() <= maxSize) image = std::move(fresh);
    return;
  }
  if (roll < 72) {
    // An operation fails when the image lacks what it works on, so up to eight are drawn. If all
    // of them fail, the byte mutator below still gets its turn.
    for (int tries = 0; tries < 8; ++tries) {
      if (mutation.run(static_cast<int>(draw(random) % Mutation::kOps))) return;
    }
  }
  const size_t size = image.size();
  // The buffer is stretched to the full limit so that the byte mutator can lengthen the image in
  // place; it is told the real size, and the length it returns becomes the new one.
  image.resize(maxSize);
  image.resize(byteMutate(image.data(), size, maxSize));
}
