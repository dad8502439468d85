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
// every other number (an integer beyond 64 bits too) Real64, correctly rounded: beyond a
// double's range an infinity, below it 0; true/false Bool; null the none scalar.
// False on invalid text and on text nested more than 32 arrays and objects deep.
bool ParseJsonText(const char* text, size_t length, AkJson& out);

}  // namespace WwiseAuthoringAPI
}  // namespace AK
