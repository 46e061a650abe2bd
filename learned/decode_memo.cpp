// Keeping and recalling the decodes of IR code records, texts stored once.
#include "learned/decode_memo.h"

#include <cstdio>

namespace {

// Rough heap bytes of a hash-map node and of a kept text beside its characters.
constexpr size_t kNodeBytes = 48;
constexpr size_t kTextBytes = 64;

uint32_t textId(DecodeMemo& memo, const char* text) {
  const auto [at, added] = memo.textIndex.emplace(text, static_cast<uint32_t>(memo.texts.size()));
  if (added) {
    memo.texts.push_back(&at->first);
    memo.bytes += kTextBytes + at->first.size();
  }
  return at->second;
}

void copyText(char (&to)[128], const std::string& from) {
  std::snprintf(to, sizeof to, "%s", from.c_str());
}

}  // namespace

bool recallDecodes(const DecodeMemo& memo, uint32_t data, DecodeResult* out, int room, int* count) {
  const auto found = memo.records.find(data);
  if (found == memo.records.end()) return false;
  const DecodeMemo::Span span = found->second;
  *count = static_cast<int>(span.count) < room ? static_cast<int>(span.count) : room;
  for (int i = 0; i < *count; ++i) {
    const DecodeMemo::Kept& kept = memo.decodes[span.first + static_cast<uint32_t>(i)];
    DecodeResult& result = out[i];
    result.context[0] = kept.context[0];
    result.context[1] = kept.context[1];
    result.device = kept.device;
    result.subdevice = kept.subdevice;
    result.obc = kept.obc;
    for (int k = 0; k < 4; ++k) result.hex[k] = kept.hex[k];
    copyText(result.protocol, *memo.texts[kept.protocol]);
    copyText(result.misc, *memo.texts[kept.misc]);
    copyText(result.error, *memo.texts[kept.error]);
  }
  return true;
}

void keepDecodes(DecodeMemo& memo, uint32_t data, const DecodeResult* decodes, int count) {
  if (memo.bytes >= memo.capacity) return;
  memo.bytes += kNodeBytes + sizeof(DecodeMemo::Kept) * static_cast<size_t>(count);
  const DecodeMemo::Span span{static_cast<uint32_t>(memo.decodes.size()),
                              static_cast<uint32_t>(count)};
  for (int i = 0; i < count; ++i) {
    const DecodeResult& d = decodes[i];
    DecodeMemo::Kept kept{{d.context[0], d.context[1]},
                          d.device,
                          d.subdevice,
                          d.obc,
                          {d.hex[0], d.hex[1], d.hex[2], d.hex[3]},
                          textId(memo, d.protocol),
                          textId(memo, d.misc),
                          textId(memo, d.error)};
    memo.decodes.push_back(kept);
  }
  memo.records.emplace(data, span);
}
