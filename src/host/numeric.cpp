#include "host/numeric.h"

#include <algorithm>
#include <climits>
#include <random>
#include <string>

#include "core/utility/common.h"
#include "host/host_api.h"
#include "host/host_frame.h"

namespace qv_api::numeric {

namespace {

using host_frame::fail;

// A uniform integer from lo to hi, from a generator of its own seeded with one value of the
// system's random device.
int draw(int lo, int hi) {
  if (lo > hi) fail(qv_error::OutOfRange);  // the distribution has no result for such a range
  std::random_device device("/dev/urandom");
  std::mt19937 generator(device());
  return std::uniform_int_distribution<int>(lo, hi)(generator);
}

// A scaled bound cut toward zero; one outside the int range (or not a number) has no int.
int scaled_bound(double value) {
  if (!(value > static_cast<double>(INT_MIN) - 1.0 && value < static_cast<double>(INT_MAX) + 1.0)) {
    fail(qv_error::OutOfRange);
  }
  return static_cast<int>(value);
}

}  // namespace

bool GetRandomNumInteger(int lo, int hi, int* out) {
  return host_frame::run_cleared_first(false, [&] {
    *out = draw(lo, hi);
    return true;
  });
}

int GetRandomNumInteger(int lo, int hi) {
  int value = 0;
  GetRandomNumInteger(lo, hi, &value);
  return value;
}

bool GetRandomNumDouble(double lo, double hi, int digits, double* out) {
  return host_frame::run_cleared_first(false, [&] {
    if (digits > 9) fail(qv_error::OutOfRange);  // 10^10 has no int
    int scale = 1;
    for (int d = 0; d < digits; ++d) scale *= 10;
    const int k = draw(scaled_bound(lo * scale), scaled_bound(hi * scale));
    *out = static_cast<double>(k) / scale;
    return true;
  });
}

bool GetRandomColor(int* color, int* red, int* green, int* blue) {
  return host_frame::run_cleared_first(false, [&] {
    const int r = draw(0, 255);
    const int g = draw(0, 255);
    const int b = draw(0, 255);
    const int native = host_api::call(ColorToNative, r, g, b);
    *red = r;
    *green = g;
    *blue = b;
    *color = native;
    return true;
  });
}

bool FormatNumDigit(int value, int width, char* buf, int bufSize) {
  return host_frame::run_cleared_first(false, [&] {
    if (width <= 0) fail(qv_error::OutOfRange);
    std::string text = std::to_string(value);
    if (text.size() < static_cast<size_t>(width)) {
      // The magnitude in 64 bits: the smallest int has no positive int.
      const long long magnitude = value < 0 ? -static_cast<long long>(value) : value;
      const std::string digits = std::to_string(magnitude);
      // Only the first bufSize - 1 bytes reach buf, so padding past bufSize is never built: a
      // huge width costs nothing.
      const size_t zeros = std::min(static_cast<size_t>(width) - digits.size(), static_cast<size_t>(std::max(bufSize, 0)));
      text = std::string(value < 0 ? "-" : "") + std::string(zeros, '0') + digits;
    }
    qv_utility::strcpy(buf, bufSize, text);
    return true;
  });
}

}  // namespace qv_api::numeric
