// The IR blaster's codes as home-automation hubs keep them: one JSON object
// whose members are the devices (their names as the remote shows them, made
// unique), each an object of key name (unique in the device) -> the blaster's
// packet in base64. The packet: byte 0x26 (IR), a repeat count (0), the
// length of the duration bytes (two bytes, least significant first), each
// duration of one press (see pressOf) in units of 269/8192 ms (about
// 32.84 µs), rounded, as one byte, or as 0x00 and two bytes, most significant
// first, where it is 256 units or more; then 0x0D 0x05, and zeros up to a
// multiple of 16 bytes. A code that is not playable, or that holds a
// duration of more than 0xFFFF units (about 2.15 s; a longer final space is
// shortened to it), is left out: JSON has no comments, the JSON rows' "note"
// says why.
#ifndef REPORT_BROADLINK_CODES_H_
#define REPORT_BROADLINK_CODES_H_

#include <cstdint>
#include <string>
#include <vector>

#include "report/report_sink.h"
#include "report/row_writer.h"

constexpr int32_t kBroadlinkMostUnits = 0xFFFF;
constexpr double kBroadlinkUnitUs = 269000.0 / 8192;  // 269/8192 ms

// The packet of one press's durations; false when a duration other than the
// last is too long for it.
bool broadlinkPacket(const std::vector<int32_t>& durations, std::vector<uint8_t>* packet);

// The durations in the blaster's units: `us` * 8192 / 269000, rounded, at least 1.
int32_t broadlinkUnits(int32_t us);

std::string base64Of(const std::vector<uint8_t>& bytes);

// Writes the object of every code gathered.
void writeBroadlinkCodes(const RowWriter& writer, ReportSink& sink);

#endif  // REPORT_BROADLINK_CODES_H_
