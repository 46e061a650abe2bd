// The files a tool run reads and leaves behind, alike on every platform; paths
// are UTF-8, as in the tool.
#include "testing/tool_runner.h"

#include <filesystem>
#include <fstream>
#include <sstream>

// Binary mode stops Windows from writing each 0x0A byte as "\r\n"; an existing file is replaced.
void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(std::filesystem::u8path(path), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

void writeFile(const std::string& path, const std::string& text) {
  std::ofstream out(std::filesystem::u8path(path), std::ios::binary | std::ios::trunc);
  out << text;
}

bool fileExists(const std::string& path) {
  std::error_code ignored;
  // symlink_status looks at the link itself, so a link whose target is gone still counts as
  // existing; the error_code overload keeps a failed lookup from throwing.
  return std::filesystem::exists(
      std::filesystem::symlink_status(std::filesystem::u8path(path), ignored));
}

std::string readFile(const std::string& path) {
  std::ifstream in(std::filesystem::u8path(path), std::ios::binary);
  std::ostringstream text;
  // An empty or unopened file inserts nothing, so both give "".
  text << in.rdbuf();
  return text.str();
}

std::string withHostLineEnds(const std::string& text) {
  std::string host;
  host.reserve(text.size());
  for (char c : text) {
    if (c == '\n') {
      host += kHostLineEnd;
    } else {
      host += c;
    }
  }
  return host;
}

std::string withoutHostLineEnds(const std::string& text) {
  const std::string hostEnd = kHostLineEnd;
  std::string plain;
  plain.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    // Near the end compare sees a shorter piece, which can't match, so a lone "\r" is kept. With
    // "\r\n" as the line end, "a\r\nb" copies a, matches at 1, and goes on at 3.
    if (text.compare(at, hostEnd.size(), hostEnd) == 0) {
      plain += '\n';
      at += hostEnd.size();
    } else {
      plain += text[at++];
    }
  }
  return plain;
}
