/*
 * Builds masked client-to-server WebSocket frames. AppendMaskedFrame appends the header from
 * AppendMaskedHeader, then the payload, and masks only the payload, starting at the offset the
 * header call returns. The key is written most significant byte first, and MaskInPlace uses that
 * same order, so payload byte i is XORed with key byte i mod 4.
 */
#include "sdk/waapi/WebSocketFrame.h"

#include <cstring>

namespace AK {
namespace WwiseAuthoringAPI {

// Returns out's size once the header is appended, which is where the payload starts even when out
// already held bytes.
size_t AppendMaskedHeader(std::string& out, int opcode, size_t length, uint32_t maskKey) {
  // At most 14 bytes: two fixed bytes, eight for the longest length and four for the key.
  unsigned char header[14];
  size_t n = 0;
  header[n++] = static_cast<unsigned char>(0x80 | (opcode & 0x0F));
  if (length < 126) {
    header[n++] = static_cast<unsigned char>(0x80 | length);
  } else if (length <= 0xFFFF) {
    // Example: a 300-byte text frame starts 0x81, 0xFE, 0x01, 0x2C, followed by the key.
    header[n++] = 0x80 | 126;
    header[n++] = static_cast<unsigned char>(length >> 8);
    header[n++] = static_cast<unsigned char>(length);
  } else {
    header[n++] = 0x80 | 127;
    const uint64_t len64 = length;
    for (int shift = 56; shift >= 0; shift -= 8) header[n++] = static_cast<unsigned char>(len64 >> shift);
  }
  // The key goes on the wire in byte order; MaskInPlace uses the same order.
  header[n++] = static_cast<unsigned char>(maskKey >> 24);
  header[n++] = static_cast<unsigned char>(maskKey >> 16);
  header[n++] = static_cast<unsigned char>(maskKey >> 8);
  header[n++] = static_cast<unsigned char>(maskKey);
  out.append(reinterpret_cast<const char*>(header), n);
  return out.size();
}

void MaskInPlace(char* data, size_t length, uint32_t maskKey) {
  unsigned char key[4] = {static_cast<unsigned char>(maskKey >> 24), static_cast<unsigned char>(maskKey >> 16),
                          static_cast<unsigned char>(maskKey >> 8), static_cast<unsigned char>(maskKey)};
  // Eight bytes at a time, then the tail.
  uint64_t wide;
  unsigned char pattern[8];
  // The key is copied as bytes rather than shifted in, so the 8-byte XOR below matches the
  // byte-by-byte XOR on any host byte order.
  for (int i = 0; i < 8; ++i) pattern[i] = key[i & 3];
  std::memcpy(&wide, pattern, 8);
  size_t i = 0;
  for (; i + 8 <= length; i += 8) {
    uint64_t chunk;
    std::memcpy(&chunk, data + i, 8);
    chunk ^= wide;
    std::memcpy(data + i, &chunk, 8);
  }
  // The bulk loop stops at a multiple of 8, so i & 3 picks up the key at the right byte for the
  // tail.
  for (; i < length; ++i) data[i] = static_cast<char>(data[i] ^ key[i & 3]);
}

void AppendMaskedFrame(std::string& out, int opcode, const char* payload, size_t length, uint32_t maskKey) {
  const size_t at = AppendMaskedHeader(out, opcode, length, maskKey);
  if (length > 0) out.append(payload, length);
  MaskInPlace(&out[at], length, maskKey);
}

}  // namespace WwiseAuthoringAPI
}  // namespace AK
