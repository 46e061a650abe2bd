// The decodes of the learned codes already decoded in this walk, by IR code record: a record
// shared by several actions (a macro, the same code on several panels, a hard key) is handed
// to the decoder once, and the rows of its later actions are written from what it found then.
// The decoder's answers depend only on the record's bursts, which the walk never changes.
#ifndef LEARNED_DECODE_MEMO_H_
#define LEARNED_DECODE_MEMO_H_

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "learned/decoder_contract.h"

// Each decode kept in 48 bytes, its texts shared. The memo keeps records until it holds about
// `capacity` bytes (the walk gives it a quarter of the image's length and
// kDecodeMemoSlackBytes), so that a file of many tiny records cannot make the run's memory
// outgrow the file's size by much; records met after that are decoded every time. In files of
// the real kind it stays near a fifth of the file's size.
constexpr size_t kDecodeMemoSlackBytes = size_t{1} << 16;

struct DecodeMemo {
  struct Kept {
    int32_t context[2], device, subdevice, obc, hex[4];
    uint32_t protocol, misc, error;  // indexes into texts
  };
  struct Record {
    uint32_t data;          // the image offset of the record's bursts
    uint32_t first, count;  // its decodes
    bool used;              // false: a free place of the table
  };
  size_t capacity = 0;
  size_t bytes = 0;  // what the records, decodes and texts take
  // The records by their data offset, in a table with a place for each at least twice over
  // (empty, or a power of two long; a record that cannot be at its place is at the next free
  // one): one lookup reads one or two places, and the whole table is one allocation.
  std::vector<Record> records;
  size_t recordCount = 0;
  std::vector<Kept> decodes;
  std::deque<std::string> texts;                             // each text once, by index
  std::unordered_map<std::string_view, uint32_t> textIndex;  // views of the texts
  // The protocol, misc and error texts kept last, as views of the texts and their indexes: the
  // decodes of one device mostly share them.
  struct LastText {
    std::string_view text;
    uint32_t id = UINT32_MAX;
  };
  LastText lastTexts[3];
  // The Freq text of the last learned code, by its type and carrier words: most codes of a
  // file share a few carriers.
  uint32_t frequencyKey = UINT32_MAX;
  std::string frequencyText;
  // Room for the durations and the decodes of the code being written, kept for the next code.
  std::vector<int32_t> bursts;
  std::vector<DecodeResult> found;
};

// Writes the decodes kept for the record whose bursts begin at `data` to `out`, at most `room`
// of them, and sets `count` to their number; false when the record has not been kept in this
// walk.
bool recallDecodes(const DecodeMemo& memo, uint32_t data, size_t room, DecodeResult* out,
                   size_t* count);

// Keeps the `count` decodes of the record whose bursts begin at `data` (one not kept yet),
// while there is room.
void keepDecodes(DecodeMemo& memo, uint32_t data, const DecodeResult* decodes, int count);

#endif  // LEARNED_DECODE_MEMO_H_
