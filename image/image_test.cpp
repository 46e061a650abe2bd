// The bounded readers on a tiny image: past the end reads zeros, texts must fit.
#include "image/image.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const std::vector<uint8_t> kTen = {0x00, 0x00, 0x00, 0x05, 0x00, 0x03, 0x41, 0x42, 0x43, 0x7A};

ConfigImage imageOf(const std::vector<uint8_t>& bytes, size_t length) {
  return ConfigImage{bytes.data(), static_cast<uint32_t>(length)};
}

TEST(ImageReaders, ReadPastTheEndAsZero) {
  const ConfigImage image = imageOf(kTen, kTen.size());
  EXPECT_EQ(byteAt(image, 9), 0x7A);
  EXPECT_EQ(byteAt(image, 10), 0);
  EXPECT_EQ(byteAt(image, 0x80000000u), 0);
  EXPECT_EQ(byteAt(image, 0xFFFFFFFFu), 0);
  EXPECT_EQ(be16At(image, 8), 0x437A);
  EXPECT_EQ(be16At(image, 9), 0x7A00);
  EXPECT_EQ(be32At(image, 0), 5u);
  EXPECT_EQ(be32At(image, 8), 0x437A0000u);
  EXPECT_EQ(be32At(image, 0xFFFFFFFEu), 0u);  // the offsets wrap to 0 and 1 past the top
}

// The word readers give what their bytes read one by one give, at every offset near the end
// of the image and near the top of the offsets, where they wrap.
TEST(ImageReaders, WordsReadAsTheirBytes) {
  for (size_t length : {0, 1, 2, 3, 4, 5, 10}) {
    const ConfigImage image = imageOf(kTen, length);
    std::vector<uint32_t> offsets;
    for (uint32_t offset = 0; offset <= 12; ++offset) offsets.push_back(offset);
    for (uint32_t back = 1; back <= 4; ++back) offsets.push_back(0u - back);
    for (const uint32_t offset : offsets) {
      auto byte = [&](uint32_t k) { return uint32_t{byteAt(image, offset + k)}; };
      EXPECT_EQ(be16At(image, offset), (byte(0) << 8) | byte(1)) << length << " " << offset;
      EXPECT_EQ(be32At(image, offset), (byte(0) << 24) | (byte(1) << 16) | (byte(2) << 8) | byte(3))
          << length << " " << offset;
    }
  }
}

TEST(ImageReaders, TextMustEndBeforeTheLastByte) {
  EXPECT_EQ(textAt(imageOf(kTen, 10), 0), "ABC");
  EXPECT_EQ(textAt(imageOf(kTen, 9), 0), "[string ERROR 0006:3]");
}

TEST(ImageReaders, TextPointers) {
  struct Case {
    uint32_t pointer;
    std::vector<uint8_t> tail;  // bytes behind the pointer at offset 0
    const char* text;
  };
  const Case cases[] = {
      {0, {0, 0}, ""},
      {0x80000000u, {0, 0}, ""},
      {0x80000004u, {3, 'x', 'y', 'z', 0}, "xyz"},      // bit 31 is not part of the offset
      {4, {0, 0}, ""},                                  // length 0, one more byte follows
      {4, {0}, "[string ERROR 0005:0]"},                // the length byte is the last byte
      {100, {0}, "[string ERROR 0065:0]"},              // past the end: length 0
      {4, {4, 'a', 0, 'b', 'c', 0}, "a"},               // a zero byte ends the text
      {4, {200, 'a', 'b'}, "[string ERROR 0005:200]"},  // runs off the end
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = {
        static_cast<uint8_t>(c.pointer >> 24), static_cast<uint8_t>(c.pointer >> 16),
        static_cast<uint8_t>(c.pointer >> 8), static_cast<uint8_t>(c.pointer)};
    bytes.insert(bytes.end(), c.tail.begin(), c.tail.end());
    EXPECT_EQ(textAt(imageOf(bytes, bytes.size()), 0), c.text) << "pointer " << c.pointer;
  }
}

TEST(ImageReaders, EveryByteValueButZeroSurvivesInAText) {
  std::vector<uint8_t> bytes = {0, 0, 0, 4, 255};
  for (int b = 1; b < 256; ++b) bytes.push_back(static_cast<uint8_t>(b));
  bytes.push_back(0);
  const std::string text = textAt(imageOf(bytes, bytes.size()), 0);
  ASSERT_EQ(text.size(), 255u);
  for (int b = 1; b < 256; ++b) EXPECT_EQ(static_cast<uint8_t>(text[b - 1]), b);
}

}  // namespace
