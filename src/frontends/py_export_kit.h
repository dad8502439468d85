#pragma once
// The kit every Python export is built from. An export is one guarded region - the choice of
// region gives its failure result - around a short body that reads its arguments, calls one
// operation and writes the results:
//
//   int py_Wwise_GetPropertyList(const char* itemID, char* buffer, int size) {
//     return py_export::getter([&] {
//       const py_export::Buffer out(buffer, size);
//       qv_object::qv_WwiseObject object;
//       qv_api::Wwise::Wwise_GetPropertyList(py_export::text(itemID), object);
//       out.write(object);
//     });
//   }
//
// Whatever goes wrong inside a region - a JSON text that does not parse, a list of the wrong
// shape, a null argument, a failed operation, a result that cannot be serialised - ends the
// export with its failure result and nothing more is written. The regions store no error
// code: a failed operation has stored its own, and a failure before the operation ran leaves
// the stored code as the previous call left it.
//
// Null arguments: the caller (ctypes) can pass None for any pointer. A null text, JSON text or
// result pointer, and a null buffer with a positive size, end the export with its failure
// result before anything runs. Bodies therefore take their buffers and result pointers first.
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/errors/Bridge_IF.h"
#include "core/errors/qv_error.h"
#include "core/values/qv_List.h"
#include "frontends/python_utility.h"

namespace py_export {

// A pointer argument the export cannot work with.
struct null_argument : std::exception {
  const char* what() const noexcept override { return "null argument"; }
};

// A text argument, copied up to its first NUL.
std::string text(const char* argument);

// A JSON text argument: exactly one JSON value (no comments; only blanks after it).
nlohmann::json parse(const char* argument);

// A result pointer the operation writes through.
template <typename T>
T& result(T* pointer) {
  if (pointer == nullptr) throw null_argument();
  return *pointer;
}

// What a shared pointer handed back by an operation points to; a null one is a failure of the
// export (code 1, raised into the export's own region and not stored).
template <typename T>
T& deref(const std::shared_ptr<T>& pointer) {
  if (!pointer) throw qv_error::CommonExeption(qv_error::Unexpected);
  return *pointer;
}

// A caller's output buffer and its size. Every text goes through qv_utility::strcpy: nothing
// for a size of 0 or less, else at most size - 1 bytes and a NUL.
class Buffer {
 public:
  Buffer(char* data, int size);

  // The result text of a JSON value. The text is built in full before a byte is copied, so
  // a value that cannot be serialised leaves the buffer as it was.
  void write(const nlohmann::json& value) const;
  // A record's to_json() (JSON null when no field is set).
  void write(const qv_object::qv_List& record) const { write(record.to_json()); }
  // A list of records (or of shared pointers to records) as a JSON array.
  template <typename T>
  void write(const std::vector<T>& records) const {
    write(python_utility::qvListArray_to_json(records));
  }
  // Plain text, not JSON.
  void write_text(const std::string& text) const;

 private:
  char* data_;
  int size_;
};

// ---- guarded regions ------------------------------------------------------------------------

// The body's result; `failure` when anything inside throws.
template <typename R, typename Body>
R answer(R failure, Body&& body) noexcept {
  try {
    return std::forward<Body>(body)();
  } catch (...) {
    return failure;
  }
}

// List and object getters: 0, or -1 on failure.
template <typename Body>
int getter(Body&& body) noexcept {
  return answer(-1, [&] {
    std::forward<Body>(body)();
    return 0;
  });
}

// Status exports: 0, or 1 on failure.
template <typename Body>
int status(Body&& body) noexcept {
  return answer(1, [&] {
    std::forward<Body>(body)();
    return 0;
  });
}

// Exports without a result.
template <typename Body>
void no_result(Body&& body) noexcept {
  try {
    std::forward<Body>(body)();
  } catch (...) {
  }
}

// Exports without a result that leave a failure's code in the bridge themselves: the code
// the operation stored again, or 1 for a failure of the export's own (a null argument).
template <typename Body>
void storing_code(Body&& body) noexcept {
  try {
    std::forward<Body>(body)();
  } catch (const qv_error::CommonExeption& e) {
    Bridge_IF::set_errorCode(e.code);
  } catch (...) {
    Bridge_IF::set_errorCode(qv_error::Unexpected);
  }
}

}  // namespace py_export
