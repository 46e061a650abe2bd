// Readers of the files the sending formats and the CSV writer make, for tests
// and the walk fuzz target: each reads a file by the format's own rules and
// says what breaks them.
#ifndef TESTING_EXPORT_READERS_H_
#define TESTING_EXPORT_READERS_H_

#include <cstdint>
#include <string>
#include <vector>

// RFC 4180: records of fields, each record ended by CR LF, a field quoted
// where it holds a comma, a quote, a CR or an LF, its quotes doubled.
bool readCsv(const std::string& text, std::vector<std::vector<std::string>>* records,
             std::string* error);

struct FlipperSignal {
  std::string name, type;  // type "raw" or "parsed"
  std::string protocol;    // parsed
  uint32_t address = 0, command = 0;
  int32_t frequency = 0;  // raw
  std::string dutyCycle;
  std::vector<int32_t> data;
};

// An IR signals file: "Filetype: IR signals file", "Version: 1", then signals
// each after a "#" line ("#" comments aside), LF line ends, every key of its
// type once, a raw signal's carrier 10 to 56 kHz and 1 to 1024 positive
// durations, a parsed one's address and command four hex bytes each.
bool readFlipperFile(const std::string& text, std::vector<FlipperSignal>* signals,
                     std::string* error);

// The durations, in the blaster's units, of a packet in base64: 0x26, a
// repeat count, the length of the duration bytes, the durations (one byte, or
// 0x00 and two bytes most significant first), 0x0D 0x05, zeros to a multiple
// of 16 bytes.
bool readBroadlinkPacket(const std::string& base64, std::vector<int32_t>* units,
                         std::string* error);

#endif  // TESTING_EXPORT_READERS_H_
