// Keeping and recalling the decodes of IR code records, texts stored once.
#include "learned/decode_memo.h"

#include <cstring>

namespace {

// Rough heap bytes of a hash-map node and of a kept text beside its characters.
constexpr size_t kNodeBytes = 48;
constexpr size_t kTextBytes = 64;

// A text is looked up by a view of the caller's bytes and copied only when new; the deque
// never moves the texts the views point into.
uint32_t textId(DecodeMemo& memo, const char* text) {
  const std::string_view view(text);
  const auto found = memo.textIndex.find(view);
  if (found != memo.textIndex.end()) return found->second;
  const auto id = static_cast<uint32_t>(memo.texts.size());
  memo.texts.emplace_back(view);
  memo.textIndex.emplace(memo.texts.back(), id);
  memo.bytes += kTextBytes + view.size();
  return id;
}

// The text cut to the buffer, terminated (a kept text holds no zero byte).
void copyText(char (&to)[128], const std::string& from) {
  const size_t length = from.size() < sizeof to ? from.size() : sizeof to - 1;
  std::memcpy(to, from.data(), length);
  to[length] = '\0';
}

}  // namespace

bool recallDecodes(const DecodeMemo& memo, uint32_t data, size_t room,
                   std::vector<DecodeResult>* out) {
  const auto found = memo.records.find(data);
  if (found == memo.records.end()) return false;
  const DecodeMemo::Span span = found->second;
  const size_t count = span.count < room ? span.count : room;
  for (size_t i = 0; i < count; ++i) {
    const DecodeMemo::Kept& kept = memo.decodes[span.first + i];
    DecodeResult& result = out->emplace_back();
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
