/*
 * Turns raw C arguments into checked values and writes results into caller buffers. A null pointer
 * throws null_argument, which the export's guarded region turns into its failure result.
 */
#include "frontends/py_export_kit.h"

#include "core/utility/common.h"

namespace py_export {

std::string text(const char* argument) {
  if (argument == nullptr) throw null_argument();
  return std::string(argument);
}

nlohmann::json parse(const char* argument) {
  if (argument == nullptr) throw null_argument();
  // Exceptions stay on and comments are not ignored, so a bad text throws into the region.
  return nlohmann::json::parse(argument, nullptr, true, false);
}

Buffer::Buffer(char* data, int size) : data_(data), size_(size) {
  if (data == nullptr && size > 0) throw null_argument();
}

void Buffer::write(const nlohmann::json& value) const { write_text(python_utility::to_result_text(value)); }

void Buffer::write_text(const std::string& text) const { qv_utility::strcpy(data_, size_, text); }

}  // namespace py_export
