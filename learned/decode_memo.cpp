// Keeping and recalling the decodes of IR code records, texts stored once.
#include "learned/decode_memo.h"

#include <algorithm>
#include <cstring>

namespace {

// Rough heap bytes of a record in the table and of a kept text beside its characters.
constexpr size_t kRecordBytes = 48;
constexpr size_t kTextBytes = 64;
constexpr size_t kLeastRecordPlaces = 64;

// The place where the record of `data` belongs in a table of `places` (a power of two).
size_t placeOf(uint32_t data, size_t places) {
  return static_cast<size_t>((data * 0x9E3779B97F4A7C15ull) >> 32) & (places - 1);
}

const DecodeMemo::Record* findRecord(const DecodeMemo& memo, uint32_t data) {
  const std::vector<DecodeMemo::Record>& table = memo.records;
  if (table.empty()) return nullptr;
  for (size_t at = placeOf(data, table.size());; at = (at + 1) & (table.size() - 1)) {
    if (!table[at].used) return nullptr;
    if (table[at].data == data) return &table[at];
  }
}

void placeRecord(std::vector<DecodeMemo::Record>& table, const DecodeMemo::Record& record) {
  size_t at = placeOf(record.data, table.size());
  while (table[at].used) at = (at + 1) & (table.size() - 1);
  table[at] = record;
}

// Adds a record that is not in the table yet, doubling the table when it would be half full.
void addRecord(DecodeMemo& memo, const DecodeMemo::Record& record) {
  if (2 * (memo.recordCount + 1) > memo.records.size()) {
    std::vector<DecodeMemo::Record> larger(std::max(kLeastRecordPlaces, 2 * memo.records.size()),
                                           DecodeMemo::Record{});
    for (const DecodeMemo::Record& kept : memo.records) {
      if (kept.used) placeRecord(larger, kept);
    }
    memo.records.swap(larger);
  }
  placeRecord(memo.records, record);
  ++memo.recordCount;
}

// A text is looked up by a view of the caller's bytes and copied only when new; the deque
// never moves the texts the views point into. `last` is the text of this kind kept last,
// compared first.
uint32_t textId(DecodeMemo& memo, const char* text, DecodeMemo::LastText& last) {
  const std::string_view view(text);
  if (last.id != UINT32_MAX && last.text == view) return last.id;
  const auto found = memo.textIndex.find(view);
  if (found != memo.textIndex.end()) {
    last = {found->first, found->second};
    return last.id;
  }
  const auto id = static_cast<uint32_t>(memo.texts.size());
  memo.texts.emplace_back(view);
  memo.textIndex.emplace(memo.texts.back(), id);
  memo.bytes += kTextBytes + view.size();
  last = {memo.texts.back(), id};
  return id;
}

// The text cut to the buffer, terminated (a kept text holds no zero byte).
void copyText(char (&to)[BURSTLEX_TEXT_BYTES], const std::string& from) {
  const size_t length = from.size() < sizeof to ? from.size() : sizeof to - 1;
  std::memcpy(to, from.data(), length);
  to[length] = '\0';
}

}  // namespace

bool recallDecodes(const DecodeMemo& memo, uint32_t data, size_t room, DecodeResult* out,
                   size_t* count) {
  const DecodeMemo::Record* record = findRecord(memo, data);
  if (record == nullptr) return false;
  *count = record->count < room ? record->count : room;
  for (size_t i = 0; i < *count; ++i) {
    const DecodeMemo::Kept& kept = memo.decodes[record->first + i];
    DecodeResult& result = out[i];
    result.context[0] = kept.context[0];
    result.context[1] = kept.context[1];
    result.device = kept.device;
    result.subdevice = kept.subdevice;
    result.obc = kept.obc;
    for (int k = 0; k < 4; ++k) result.hex[k] = kept.hex[k];
    copyText(result.protocol, memo.texts[kept.protocol]);
    copyText(result.misc, memo.texts[kept.misc]);
    copyText(result.error, memo.texts[kept.error]);
  }
  return true;
}

void keepDecodes(DecodeMemo& memo, uint32_t data, const DecodeResult* decodes, int count) {
  if (memo.bytes >= memo.capacity) return;
  memo.bytes += kRecordBytes + sizeof(DecodeMemo::Kept) * static_cast<size_t>(count);
  const DecodeMemo::Record record{data, static_cast<uint32_t>(memo.decodes.size()),
                                  static_cast<uint32_t>(count), true};
  for (int i = 0; i < count; ++i) {
    const DecodeResult& d = decodes[i];
    DecodeMemo::Kept kept{{d.context[0], d.context[1]},
                          d.device,
                          d.subdevice,
                          d.obc,
                          {d.hex[0], d.hex[1], d.hex[2], d.hex[3]},
                          textId(memo, d.protocol, memo.lastTexts[0]),
                          textId(memo, d.misc, memo.lastTexts[1]),
                          textId(memo, d.error, memo.lastTexts[2])};
    memo.decodes.push_back(kept);
  }
  addRecord(memo, record);
}
