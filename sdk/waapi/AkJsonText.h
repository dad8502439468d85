#pragma once
// JSON text of the WAAPI trees, in both directions.
#include <cstddef>
#include <string>

#include "sdk/waapi/AkJson.h"

namespace AK {
namespace WwiseAuthoringAPI {

// Appends the JSON text of node to out. Returns false, leaving out as it was, when the tree
// holds a value JSON cannot carry (a NaN or infinite real, a text or key that is not UTF-8):
// nothing half-written escapes.
// An empty node is written as null.
bool AppendJsonText(const AkJson& node, std::string& out);

// Parses JSON text into a tree. Integers that fit a signed 32-bit integer become Int32, other
// non-negative integers below 2^32 UInt32, other integers Int64 (UInt64 beyond its range);
// every other number (an integer beyond 64 bits too) Real64, correctly rounded: below a
// double's range 0 or the nearest subnormal, beyond it an infinity (10e308, 1.0e309);
// true/false Bool; null the none scalar.
// False on invalid text, on text nested more than 32 arrays and objects deep, and on a number
// rapidjson itself refuses as too big before it is converted: one whose written exponent, less
// the digits after its point, is beyond 308 (1e309, 1e400, -1e400, 0.1e310), or whose digits
// before the point alone come to about 1.8e308 or more (any integer of 310 digits).
bool ParseJsonText(const char* text, size_t length, AkJson& out);

}  // namespace WwiseAuthoringAPI
}  // namespace AK
