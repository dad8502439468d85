// Client frames: header lengths at the size boundaries, and masking that undoes itself.
#include "sdk/waapi/WebSocketFrame.h"

#include <gtest/gtest.h>

namespace {

using namespace AK::WwiseAuthoringAPI;

// The header is 2 bytes plus the 4-byte mask key up to length 125. A 2-byte length field is added
// up to 65535, and an 8-byte one beyond that. So 125/126 and 65535/65536 are the switch points.
TEST(WebSocketFrame, HeaderCarriesFinOpcodeMaskBitAndLengthAtEveryBoundary) {
  const struct {
    size_t length;
    size_t headerSize;
  } cases[] = {{0, 6}, {125, 6}, {126, 8}, {65535, 8}, {65536, 14}};
  for (const auto& c : cases) {
    const std::string payload(c.length, 'x');
    std::string frame;
    AppendMaskedFrame(frame, kWsText, payload.data(), payload.size(), 0x01020304u);
    ASSERT_EQ(frame.size(), c.headerSize + c.length) << c.length;
    EXPECT_EQ(static_cast<unsigned char>(frame[0]), 0x81);
    EXPECT_EQ(static_cast<unsigned char>(frame[1]) & 0x80, 0x80);
    size_t len = static_cast<unsigned char>(frame[1]) & 0x7F;
    // In the second byte, 126 and 127 are markers rather than lengths: the real length follows
    // big-endian in 2 or 8 bytes.
    if (len == 126) len = (static_cast<unsigned char>(frame[2]) << 8) | static_cast<unsigned char>(frame[3]);
    if (len == 127) {
      len = 0;
      for (int i = 2; i < 10; ++i) len = (len << 8) | static_cast<unsigned char>(frame[i]);
    }
    EXPECT_EQ(len, c.length);
    // The key sits just before the payload; masking again restores the text.
    std::string body = frame.substr(c.headerSize);
    MaskInPlace(body.data(), body.size(), 0x01020304u);
    EXPECT_EQ(body, payload);
  }
}

// Masking zero bytes leaves the key bytes themselves, so byte i must equal key byte i mod 4, most
// significant first. The lengths fall below, on and just past multiples of 4 and 8.
TEST(WebSocketFrame, MaskingFollowsTheKeyBytesWhateverTheLength) {
  for (size_t n : {1u, 7u, 8u, 9u, 23u}) {
    std::string data(n, '\0');
    MaskInPlace(data.data(), n, 0xA1B2C3D4u);
    const unsigned char key[4] = {0xA1, 0xB2, 0xC3, 0xD4};
    for (size_t i = 0; i < n; ++i) EXPECT_EQ(static_cast<unsigned char>(data[i]), key[i % 4]) << n << " " << i;
  }
}

}  // namespace
