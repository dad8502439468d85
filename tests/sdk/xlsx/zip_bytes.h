#pragma once
// Test support: zip packages written byte by byte, whose directories declare whatever a test
// needs (sizes no real entry has, ZIP64 sizes), which no zip writer would produce.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace xlsx_test {

struct DeclaredEntry {
  std::string name;
  uint64_t declared_size;  // the unpacked size the directory claims
};

namespace detail {
inline void put(std::string& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}
}  // namespace detail

// A package whose entries each hold an empty deflate stream (2 bytes) but declare their
// declared_size; sizes of 4 GiB and more are written as ZIP64 extra fields.
inline std::string package_declaring(const std::vector<DeclaredEntry>& entries) {
  using detail::put;
  const std::string deflated("\x03\x00", 2);  // one final block holding nothing
  std::string local, central;
  for (const auto& e : entries) {
    const bool zip64 = e.declared_size >= 0xFFFFFFFFull;
    std::string extra;
    if (zip64) {
      put(extra, 0x0001, 2);
      put(extra, 8, 2);
      put(extra, e.declared_size, 8);
    }
    auto header = [&](std::string& out, uint32_t signature, bool central_entry, uint64_t offset) {
      put(out, signature, 4);
      if (central_entry) put(out, 45, 2);  // made by
      put(out, zip64 ? 45 : 20, 2);        // needed to extract
      put(out, 0, 2);                      // flags
      put(out, 8, 2);                      // deflate
      put(out, 0, 2);                      // time
      put(out, 0x21, 2);                   // date: 1980-01-01
      put(out, 0, 4);                      // CRC-32 of nothing
      put(out, deflated.size(), 4);
      put(out, zip64 ? 0xFFFFFFFFull : e.declared_size, 4);
      put(out, e.name.size(), 2);
      put(out, extra.size(), 2);
      if (central_entry) {
        put(out, 0, 2);  // comment
        put(out, 0, 2);  // disk
        put(out, 0, 2);  // internal attributes
        put(out, 0, 4);  // external attributes
        put(out, offset, 4);
      }
      out += e.name;
      out += extra;
    };
    const uint64_t offset = local.size();
    header(local, 0x04034b50, false, 0);
    local += deflated;
    header(central, 0x02014b50, true, offset);
  }
  std::string out = local + central;
  put(out, 0x06054b50, 4);
  put(out, 0, 2);
  put(out, 0, 2);
  put(out, entries.size(), 2);
  put(out, entries.size(), 2);
  put(out, central.size(), 4);
  put(out, local.size(), 4);
  put(out, 0, 2);
  return out;
}

inline void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace xlsx_test
