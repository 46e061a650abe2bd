// Codes as parsed or raw signals of the handheld tool.
#include "report/flipper_signals.h"

#include <set>

#include "report/format_text.h"
#include "report/lirc_name.h"

namespace {

// "E=n" in a decode's Misc; -1 without it.
int32_t extraField(const std::string& misc) {
  const size_t at = misc.find("E=");
  if (at == std::string::npos || (at > 0 && misc[at - 1] != ' ')) return -1;
  int32_t value = 0;
  size_t digit = at + 2;
  for (; digit < misc.size() && misc[digit] >= '0' && misc[digit] <= '9' && value < 256; ++digit) {
    value = value * 10 + (misc[digit] - '0');
  }
  return digit == at + 2 || value > 255 ? -1 : value;
}

bool isByte(int32_t value) {
  return value >= 0 && value <= 255;
}

bool parsedNec(const ExportDecode& d, ParsedSignal* signal) {
  const bool nec = d.protocol == "NEC1" || d.protocol == "NEC2" || d.protocol == "NEC";
  if (!nec && d.protocol != "NEC1-f16") return false;
  const int32_t s = d.subDev < 0 ? 255 - d.device : d.subDev;
  const int32_t e = nec ? 255 - d.obc : extraField(d.misc);
  if (!isByte(d.device) || !isByte(s) || !isByte(d.obc) || !isByte(e)) return false;
  if (s == 255 - d.device && e == 255 - d.obc) {
    *signal = ParsedSignal{"NEC", static_cast<uint32_t>(d.device), static_cast<uint32_t>(d.obc)};
  } else {
    *signal = ParsedSignal{"NECext", static_cast<uint32_t>(d.device + 256 * s),
                           static_cast<uint32_t>(d.obc + 256 * e)};
  }
  return true;
}

bool parsedOther(const ExportDecode& d, ParsedSignal* signal) {
  const auto fields = [&](const char* protocol, int32_t address) {
    *signal = ParsedSignal{protocol, static_cast<uint32_t>(address), static_cast<uint32_t>(d.obc)};
    return true;
  };
  if (d.device < 0 || d.obc < 0) return false;
  const std::string& p = d.protocol;
  if ((p == "NECx1" || p == "NECx2" || p == "NECx") && d.subDev == d.device && isByte(d.device) &&
      isByte(d.obc)) {
    return fields("Samsung32", d.device);
  }
  if (p == "Sony12" && d.device < 32 && d.obc < 128) return fields("SIRC", d.device);
  if (p == "Sony15" && d.device < 256 && d.obc < 128) return fields("SIRC15", d.device);
  if (p == "Sony20" && d.device < 32 && isByte(d.subDev) && d.obc < 128) {
    return fields("SIRC20", d.device + 32 * d.subDev);
  }
  if (p == "RC5" && d.device < 32 && d.obc < 64) return fields("RC5", d.device);
  if (p == "RC6" && isByte(d.device) && isByte(d.obc)) return fields("RC6", d.device);
  return false;
}

void appendBytes(std::string& out, const char* key, uint32_t value) {
  appendFormatted(out, "%s: %02X %02X %02X %02X\n", key, value & 0xFF, (value >> 8) & 0xFF,
                  (value >> 16) & 0xFF, value >> 24);
}

// Why the handheld tool cannot send a playable press; empty when it can.
std::string rawProblem(const Press& press) {
  if (press.frequencyHz == 0) {
    return "not exported: sent without carrier, the handheld tool sends 10 to 56 kHz";
  }
  if (press.frequencyHz < kFlipperLeastHz || press.frequencyHz > kFlipperMostHz) {
    return formatted("not exported: a carrier of %d Hz, the handheld tool sends 10 to 56 kHz",
                     press.frequencyHz);
  }
  if (press.durations.size() > kFlipperMostDurations) {
    return formatted("not exported: %d durations, the handheld tool sends up to %d",
                     static_cast<int>(press.durations.size()),
                     static_cast<int>(kFlipperMostDurations));
  }
  return "";
}

void appendSignal(std::string& out, const std::string& name, const ExportCode& code,
                  const Press& press) {
  out += "#\nname: " + name + "\n";
  ParsedSignal parsed;
  if (parsedSignalOf(code, &parsed)) {
    out += "type: parsed\nprotocol: ";
    out += parsed.protocol;
    out += '\n';
    appendBytes(out, "address", parsed.address);
    appendBytes(out, "command", parsed.command);
    return;
  }
  appendFormatted(out, "type: raw\nfrequency: %d\nduty_cycle: 0.330000\ndata:", press.frequencyHz);
  for (const int32_t us : press.durations) {
    out += ' ';
    appendDecimal(out, us);
  }
  out += '\n';
}

}  // namespace

bool parsedSignalOf(const ExportCode& code, ParsedSignal* signal) {
  if (code.decodes.size() != 1) return false;
  const ExportDecode& decode = code.decodes.front();
  return parsedNec(decode, signal) || parsedOther(decode, signal);
}

void writeFlipperSignals(const RowWriter& writer, ReportSink& sink) {
  static const char kHead[] = "Filetype: IR signals file\nVersion: 1\n";
  appendText(sink, kHead, sizeof kHead - 1);
  std::set<std::string> taken;
  for (const ExportCode& code : writer.codes) {
    std::string device = lircWord(code.device);
    if (device.empty()) device = "device";
    const std::string wanted = device + "_" + codeName(code, lircWord);
    const Press press = pressOf(code, writer.renderDecode);
    ParsedSignal parsed;
    std::string problem = press.playable ? "" : press.note;
    if (press.playable && !parsedSignalOf(code, &parsed)) problem = rawProblem(press);
    std::string out;
    if (!problem.empty()) {
      out = "# " + wanted + ": " + problem + "\n";
    } else {
      if (!press.note.empty()) out = "# " + wanted + ": " + press.note + "\n";
      appendSignal(out, uniqueLircName(wanted, "code", &taken), code, press);
    }
    appendText(sink, out.data(), out.size());
    flushIfFull(sink);
  }
}
