#pragma once
// qv_api::numeric: uniform random numbers, a random colour in the host's native form, and the
// zero-padded decimal form of an integer. Each call draws from its own generator, seeded from the
// system's random device. Every function clears the code first; a failure stores its code (23 an
// argument out of range, 1 anything else, such as a random device that cannot be read) and gives
// false, leaving the outputs untouched.
namespace qv_api::numeric {

// *out = a uniform integer from lo to hi inclusive; 23 when lo is above hi.
bool GetRandomNumInteger(int lo, int hi, int* out);
// The same number as a value; 0 when the draw failed.
int GetRandomNumInteger(int lo, int hi);

// *out = a uniform multiple of 1 / 10^digits from lo to hi: both bounds are scaled by 10^digits
// (1 for digits of 0 or less) and cut toward zero to int, an integer is drawn between them and
// scaled back. 23 for digits above 9, for scaled bounds outside the int range or in reverse order.
bool GetRandomNumDouble(double lo, double hi, int digits, double* out);

// Three components drawn from 0 to 255 and the host's native colour made of them.
bool GetRandomColor(int* color, int* red, int* green, int* blue);

// The decimal form of value, zero-padded to width characters ("-" first and not padded:
// 5 -> "005", -5 -> "-005" for width 3); a longer form stays as it is. Copied into buf with
// qv_utility::strcpy (at most bufSize - 1 bytes). 23 for a width of 0 or less, buf untouched.
bool FormatNumDigit(int value, int width, char* buf, int bufSize);

}  // namespace qv_api::numeric
