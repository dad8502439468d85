#pragma once
// Client-to-server WebSocket frames, built whole so that one write sends them: a frame sent
// as separate header and payload writes waits on the peer's delayed ACK (tens of ms each).
#include <cstddef>
#include <cstdint>
#include <string>

namespace AK {
namespace WwiseAuthoringAPI {

enum WebSocketOpcode : int {
  kWsContinuation = 0x0,
  kWsText = 0x1,
  kWsBinary = 0x2,
  kWsClose = 0x8,
  kWsPing = 0x9,
  kWsPong = 0xA,
};

// Appends one final (FIN) frame of the opcode, with the payload masked by maskKey.
void AppendMaskedFrame(std::string& out, int opcode, const char* payload, size_t length, uint32_t maskKey);

// Writes the header of the frame for a payload of that length into out and returns the
// position where the payload goes; the payload bytes that follow are masked in place by
// MaskInPlace. Lets a caller serialise straight into the frame buffer.
size_t AppendMaskedHeader(std::string& out, int opcode, size_t length, uint32_t maskKey);
void MaskInPlace(char* data, size_t length, uint32_t maskKey);

}  // namespace WwiseAuthoringAPI
}  // namespace AK
