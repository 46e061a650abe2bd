// Packets of the IR blaster, by device and key.
#include "report/broadlink_codes.h"

#include <algorithm>
#include <set>

#include "report/json_text.h"

namespace {

// Writes the playable codes as a JSON object of devices, each holding its keys and their base64
// packets. For each code, writeBroadlinkCodes takes one press from pressOf, broadlinkPacket turns
// its durations into bytes by way of broadlinkUnits, and base64Of makes the text. Key names are
// kept unique by a set per device, device names by one set for the whole object.
constexpr uint8_t kIrPacket = 0x26;
constexpr size_t kPacketHead = 4;  // type, repeat count, two bytes of length
constexpr uint8_t kPacketEnd[] = {0x0D, 0x05};
constexpr size_t kPacketBlock = 16;

// A name up to its first zero byte, as stored.
std::string storedName(std::string_view text) {
  return std::string(text.substr(0, text.find('\0')));
}

std::string uniqueName(const std::string& name, std::set<std::string>* taken) {
  std::string candidate = name;
  // Each candidate is looked up too, so a stored name such as Power_2 is not given out twice.
  for (int n = 2; taken->count(candidate) != 0; ++n) candidate = name + "_" + std::to_string(n);
  taken->insert(candidate);
  return candidate;
}

}  // namespace

int32_t broadlinkUnits(int32_t us) {
  // 134500 is half the divisor and makes the division round: 560 µs gives 4722020 / 269000 = 17.
  // The product needs 64 bits, since it passes int32_t from 262144 µs on. The minimum of 1 matters
  // because a zero byte announces the long form.
  const int64_t units = (int64_t{us} * 8192 + 134500) / 269000;
  return static_cast<int32_t>(std::max<int64_t>(units, 1));
}

bool broadlinkPacket(const std::vector<int32_t>& durations, std::vector<uint8_t>* packet) {
  packet->assign(kPacketHead, 0);
  (*packet)[0] = kIrPacket;
  for (size_t i = 0; i < durations.size(); ++i) {
    int32_t units = broadlinkUnits(durations[i]);
    if (units > kBroadlinkMostUnits) {
      // Only the final space may be shortened; a shorter duration inside the press would change
      // the signal. On false the packet is left half built and must not be used.
      if (i + 1 < durations.size()) return false;
      units = kBroadlinkMostUnits;
    }
    // 8389 µs is 255 units and takes the single byte FF; 8390 µs is 256 units and becomes 00 01
    // 00.
    if (units >= 256) {
      packet->push_back(0);
      packet->push_back(static_cast<uint8_t>(units >> 8));
    }
    packet->push_back(static_cast<uint8_t>(units & 0xFF));
  }
  const size_t length = packet->size() - kPacketHead;
  if (length > 0xFFFF) return false;
  (*packet)[2] = static_cast<uint8_t>(length & 0xFF);
  (*packet)[3] = static_cast<uint8_t>(length >> 8);
  packet->insert(packet->end(), std::begin(kPacketEnd), std::end(kPacketEnd));
  // Rounds the size up to whole blocks: two short durations make 4 + 2 + 2 = 8 bytes, padded to
  // 16. The length word was set before and counts neither the end bytes nor the padding.
  packet->resize((packet->size() + kPacketBlock - 1) / kPacketBlock * kPacketBlock, 0);
  return true;
}

std::string base64Of(const std::vector<uint8_t>& bytes) {
  static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const uint32_t left = static_cast<uint32_t>(bytes.size() - i);
    uint32_t group = uint32_t{bytes[i]} << 16;
    if (left > 1) group |= uint32_t{bytes[i + 1]} << 8;
    if (left > 2) group |= bytes[i + 2];
    out += kDigits[(group >> 18) & 63];
    out += kDigits[(group >> 12) & 63];
    out += left > 1 ? kDigits[(group >> 6) & 63] : '=';
    out += left > 2 ? kDigits[group & 63] : '=';
  }
  return out;
}

void writeBroadlinkCodes(const RowWriter& writer, ReportSink& sink) {
  std::string out = "{";
  std::set<std::string> devices;
  bool firstDevice = true;
  for (const DeviceCodes& device : codesByDevice(writer.codes)) {
    std::string members;
    std::set<std::string> keys;
    for (const ExportCode* code : device.codes) {
      const Press press = pressOf(*code, writer.renderDecode);
      std::vector<uint8_t> packet;
      // Skipping before uniqueName keeps a left-out code from using up a key name.
      if (!press.playable || !broadlinkPacket(press.durations, &packet)) continue;
      members += members.empty() ? "\n    " : ",\n    ";
      appendJsonString(members, uniqueName(codeName(*code, storedName), &keys));
      members += ": \"" + base64Of(packet) + "\"";
    }
    if (members.empty()) continue;
    out += firstDevice ? "\n  " : ",\n  ";
    // The flag is needed because out is cleared after each device and cannot tell whether a comma
    // is due.
    firstDevice = false;
    std::string name = storedName(device.name);
    appendJsonString(out, uniqueName(name.empty() ? "device" : name, &devices));
    out += ": {" + members + "\n  }";
    appendText(sink, out.data(), out.size());
    flushIfFull(sink);
    out.clear();
  }
  out += firstDevice ? "}\n" : "\n}\n";
  appendText(sink, out.data(), out.size());
}
