#pragma once
// One scalar of a WAAPI message: none, a signed or unsigned integer of 8 to 64 bits, a 32- or
// 64-bit real, a bool, a string or a GUID.
#include <cstdint>
#include <string>
#include <utility>

namespace AK {
namespace WwiseAuthoringAPI {

class AkVariant {
 public:
  enum class Type { None, Int8, Int16, Int32, Int64, UInt8, UInt16, UInt32, UInt64, Real32, Real64, Bool, String, Guid };

  AkVariant() = default;
  AkVariant(int8_t v) : type_(Type::Int8), i_(v) {}
  AkVariant(int16_t v) : type_(Type::Int16), i_(v) {}
  AkVariant(int32_t v) : type_(Type::Int32), i_(v) {}
  AkVariant(int64_t v) : type_(Type::Int64), i_(v) {}
  AkVariant(uint8_t v) : type_(Type::UInt8), u_(v) {}
  AkVariant(uint16_t v) : type_(Type::UInt16), u_(v) {}
  AkVariant(uint32_t v) : type_(Type::UInt32), u_(v) {}
  AkVariant(uint64_t v) : type_(Type::UInt64), u_(v) {}
  AkVariant(float v) : type_(Type::Real32), d_(v) {}
  AkVariant(double v) : type_(Type::Real64), d_(v) {}
  AkVariant(bool v) : type_(Type::Bool), b_(v) {}
  // Copied as a C text: it ends at the first NUL character.
  AkVariant(const char* v) : type_(Type::String), s_(v != nullptr ? v : "") {}
  AkVariant(std::string v) : type_(Type::String), s_(std::move(v)) {}

  // A GUID scalar (its text form is kept but reads as empty text, like a non-string).
  static AkVariant MakeGuid(std::string text) {
    AkVariant v;
    v.type_ = Type::Guid;
    v.s_ = std::move(text);
    return v;
  }

  Type GetType() const { return type_; }
  bool IsNone() const { return type_ == Type::None; }
  bool IsString() const { return type_ == Type::String; }
  bool IsBool() const { return type_ == Type::Bool; }
  bool IsReal() const { return type_ == Type::Real32 || type_ == Type::Real64; }
  bool IsSigned() const {
    return type_ == Type::Int8 || type_ == Type::Int16 || type_ == Type::Int32 || type_ == Type::Int64;
  }
  bool IsUnsigned() const {
    return type_ == Type::UInt8 || type_ == Type::UInt16 || type_ == Type::UInt32 || type_ == Type::UInt64;
  }
  bool IsInteger() const { return IsSigned() || IsUnsigned(); }
  bool IsNumber() const { return IsInteger() || IsReal(); }

  // Numeric reads convert from whichever numeric kind is held; a non-number reads as 0.
  int64_t GetInt64() const {
    if (IsSigned()) return i_;
    if (IsUnsigned()) return static_cast<int64_t>(u_);
    if (IsReal()) return RealToInt64(d_);
    if (IsBool()) return b_ ? 1 : 0;
    return 0;
  }
  int32_t GetInt32() const { return static_cast<int32_t>(GetInt64()); }
  uint64_t GetUInt64() const {
    if (IsUnsigned()) return u_;
    if (IsSigned()) return static_cast<uint64_t>(i_);
    if (IsReal()) return d_ > 0 ? static_cast<uint64_t>(RealToInt64(d_)) : 0;
    if (IsBool()) return b_ ? 1 : 0;
    return 0;
  }
  uint32_t GetUInt32() const { return static_cast<uint32_t>(GetUInt64()); }
  double GetReal64() const {
    if (IsReal()) return d_;
    if (IsSigned()) return static_cast<double>(i_);
    if (IsUnsigned()) return static_cast<double>(u_);
    if (IsBool()) return b_ ? 1.0 : 0.0;
    return 0.0;
  }
  bool GetBoolean() const {
    if (IsBool()) return b_;
    if (IsNumber()) return GetReal64() != 0.0;
    return false;
  }
  // The text of a string scalar; every other kind, a GUID included, reads as empty text.
  const std::string& GetString() const {
    static const std::string empty;
    return type_ == Type::String ? s_ : empty;
  }
  // The text of a GUID scalar (empty for other kinds).
  const std::string& GetGuidText() const {
    static const std::string empty;
    return type_ == Type::Guid ? s_ : empty;
  }

 private:
  // Truncated toward zero; NaN reads as 0 and out-of-range values saturate.
  static int64_t RealToInt64(double d) {
    if (!(d == d)) return 0;
    if (d >= 9.2233720368547758e18) return INT64_MAX;
    if (d <= -9.2233720368547758e18) return INT64_MIN;
    return static_cast<int64_t>(d);
  }

  Type type_ = Type::None;
  int64_t i_ = 0;
  uint64_t u_ = 0;
  double d_ = 0.0;
  bool b_ = false;
  std::string s_;
};

}  // namespace WwiseAuthoringAPI
}  // namespace AK
