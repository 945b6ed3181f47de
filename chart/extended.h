// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The arithmetic the chart's positions are rounded in: that of the x87 unit, a 64-bit
// significand with an explicit integer bit, a 15-bit exponent, gradual underflow, each
// result rounded to nearest, ties to even. Extended is the native long double where it is
// that format; elsewhere, or with TAVORIN_SOFT_EXTENDED, it is SoftExtended, which gives
// the same bits without the unit.

#include "chart/wide_int.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>
#include <utility>

namespace tavorin {

// Whether long double is the x87 format, whatever the build chooses for Extended.
#if LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384 && LDBL_MIN_EXP == -16381
#define TAVORIN_X87_LONG_DOUBLE 1
inline constexpr bool kX87LongDouble = true;
static_assert(std::numeric_limits<long double>::digits == 64);
#else
inline constexpr bool kX87LongDouble = false;
#endif

#if defined(TAVORIN_X87_LONG_DOUBLE) && !defined(TAVORIN_SOFT_EXTENDED)
#define TAVORIN_NATIVE_EXTENDED 1
inline constexpr bool kNativeExtended = true;
#else
inline constexpr bool kNativeExtended = false;
#endif

// An x87 extended value in its register layout. Only canonical encodings occur: the
// integer bit is set exactly when the exponent field is not 0 (unnormals and pseudo-
// denormals, which no operation here produces, are not handled).
class SoftExtended {
 public:
  static constexpr std::uint16_t kSignBit = 0x8000;
  static constexpr int kExponentMask = 0x7fff;  // all ones: inf and NaN
  static constexpr int kBias = 16383;
  static constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
  static constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;

  constexpr SoftExtended() = default;  // +0

  // Exact, as the unit loads a double; a signalling NaN comes out quiet.
  constexpr SoftExtended(double d)  // NOLINT: converts like long double does
  {
    const auto bits = std::bit_cast<std::uint64_t>(d);
    const auto sign = static_cast<std::uint16_t>((bits >> 48) & kSignBit);
    const int e = static_cast<int>((bits >> 52) & 0x7ff);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (e == 0x7ff) {
      m_signExponent = sign | kExponentMask;
      m_significand = kIntegerBit | (fraction << 11) | (fraction != 0 ? kQuietBit : 0);
    } else if (e == 0) {
      if (fraction == 0) {
        m_signExponent = sign;
      } else {
        const int shift = std::countl_zero(fraction);
        m_significand = fraction << shift;
        m_signExponent = static_cast<std::uint16_t>(sign | (kBias - 1011 - shift));
      }
    } else {
      m_significand = kIntegerBit | (fraction << 11);
      m_signExponent = static_cast<std::uint16_t>(sign | (e - 1023 + kBias));
    }
  }

  // Exact for integers of up to 64 bits.
  template <std::integral T>
  requires(sizeof(T) <= 8) constexpr SoftExtended(T v)  // NOLINT: converts like long double does
  {
    bool negative = false;
    if constexpr (std::is_signed_v<T>) negative = v < 0;
    const std::uint64_t magnitude =
        negative ? std::uint64_t{0} - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    *this = FromWords(negative, 0, magnitude);
  }

  // Its precision differs between targets: convert through double or the bits.
  SoftExtended(long double) = delete;

  static constexpr SoftExtended FromBits(std::uint16_t signExponent, std::uint64_t significand) {
    SoftExtended x;
    x.m_signExponent = signExponent;
    x.m_significand = significand;
    return x;
  }

  // The integer (hi:lo) of 128 bits, negated if `negative`, rounded to 64 bits.
  static constexpr SoftExtended FromWords(bool negative, std::uint64_t hi, std::uint64_t lo) {
    const std::uint16_t sign = negative ? kSignBit : 0;
    if (hi == 0) {
      if (lo == 0) return SoftExtended();  // an integer zero has no sign
      const int shift = std::countl_zero(lo);
      return FromBits(static_cast<std::uint16_t>(sign | (kBias + 63 - shift)), lo << shift);
    }
    const int shift = std::countl_zero(hi);
    const std::uint64_t top = shift == 0 ? hi : (hi << shift) | (lo >> (64 - shift));
    return RoundPack(sign, kBias + 127 - shift, top, lo << shift);
  }

  constexpr std::uint16_t SignExponent() const { return m_signExponent; }
  constexpr std::uint64_t Significand() const { return m_significand; }

  constexpr bool IsNaN() const { return Exponent() == kExponentMask && (m_significand << 1) != 0; }

  // Rounded to nearest, ties to even, as the unit stores a double.
  explicit operator double() const;

  friend constexpr SoftExtended operator-(SoftExtended x) {
    return FromBits(x.m_signExponent ^ kSignBit, x.m_significand);
  }
  friend constexpr SoftExtended Fabs(SoftExtended x) {
    return FromBits(static_cast<std::uint16_t>(x.m_signExponent & ~kSignBit), x.m_significand);
  }

  friend SoftExtended operator+(SoftExtended a, SoftExtended b) {
    if (a.IsNormal() && b.IsNormal()) [[likely]]
      return AddNormal(a.Sign(), a.Exponent(), a.m_significand, b.Sign(), b.Exponent(), b.m_significand);
    return AddSpecial(a, b, false);
  }
  friend SoftExtended operator-(SoftExtended a, SoftExtended b) {
    if (a.IsNormal() && b.IsNormal()) [[likely]]
      return AddNormal(a.Sign(), a.Exponent(), a.m_significand, b.Sign() ^ kSignBit, b.Exponent(),
                       b.m_significand);
    return AddSpecial(a, b, true);
  }
  friend SoftExtended operator*(SoftExtended a, SoftExtended b) {
    if (a.IsNormal() && b.IsNormal()) [[likely]]
      return MulNormal(a.Sign() ^ b.Sign(), a.Exponent(), a.m_significand, b.Exponent(), b.m_significand);
    return MulSpecial(a, b);
  }
  friend SoftExtended operator/(SoftExtended a, SoftExtended b) {
    if (a.IsNormal() && b.IsNormal()) [[likely]]
      return DivNormal(a.Sign() ^ b.Sign(), a.Exponent(), a.m_significand, b.Exponent(), b.m_significand);
    return DivSpecial(a, b);
  }
  friend SoftExtended Sqrt(SoftExtended x) {
    if (x.IsNormal() && x.Sign() == 0) [[likely]]
      return SqrtNormal(x.Exponent(), x.m_significand);
    return SqrtSpecial(x);
  }

  // The nearest integer, ties to even, keeping the sign of a zero (frndint).
  friend constexpr SoftExtended Rint(SoftExtended x) {
    const int e = x.Exponent();
    if (e >= kBias + 63) return x.IsNaN() ? Quiet(x) : x;  // whole already, inf or NaN
    const std::uint16_t sign = x.Sign();
    if (e < kBias - 1) return FromBits(sign, 0);  // below one half
    if (e == kBias - 1)
      return x.m_significand > kIntegerBit ? FromBits(sign | kBias, kIntegerBit) : FromBits(sign, 0);
    const int fractionBits = kBias + 63 - e;  // 1 to 63
    const std::uint64_t unit = std::uint64_t{1} << fractionBits;
    const std::uint64_t fraction = x.m_significand & (unit - 1), half = unit >> 1;
    std::uint64_t whole = x.m_significand - fraction;
    if (fraction > half || (fraction == half && (whole & unit) != 0)) {
      whole += unit;
      if (whole == 0) return FromBits(static_cast<std::uint16_t>(sign | (e + 1)), kIntegerBit);
    }
    return FromBits(x.m_signExponent, whole);
  }

  // The nearest 64-bit integer, ties to even; the minimum where there is none (fistp).
  friend constexpr std::int64_t LlRint(SoftExtended x) {
    constexpr std::int64_t kIndefinite = std::numeric_limits<std::int64_t>::min();
    const int e = x.Exponent();
    if (e >= kBias + 63) return kIndefinite;  // -2^63 itself is that value too
    if (e < kBias - 1) return 0;
    std::uint64_t magnitude = 0;
    if (e == kBias - 1) {
      magnitude = x.m_significand > kIntegerBit ? 1 : 0;
    } else {
      const int fractionBits = kBias + 63 - e;
      const std::uint64_t unit = std::uint64_t{1} << fractionBits;
      const std::uint64_t fraction = x.m_significand & (unit - 1), half = unit >> 1;
      magnitude = x.m_significand >> fractionBits;
      if (fraction > half || (fraction == half && (magnitude & 1) != 0)) ++magnitude;
    }
    // At most 2^63 here: only the positive one does not fit.
    if (x.Sign() != 0) return static_cast<std::int64_t>(std::uint64_t{0} - magnitude);
    return magnitude == kIntegerBit ? kIndefinite : static_cast<std::int64_t>(magnitude);
  }

  friend constexpr bool operator==(SoftExtended a, SoftExtended b) {
    if (a.IsNaN() || b.IsNaN()) return false;
    return (a.m_signExponent == b.m_signExponent && a.m_significand == b.m_significand) ||
           (a.IsZero() && b.IsZero());
  }
  friend constexpr bool operator<(SoftExtended a, SoftExtended b) {
    if (a.IsNaN() || b.IsNaN()) return false;
    if (a.Sign() != b.Sign()) return a.Sign() != 0 && !(a.IsZero() && b.IsZero());
    return a.Sign() != 0 ? MagnitudeLess(b, a) : MagnitudeLess(a, b);
  }
  friend constexpr bool operator>(SoftExtended a, SoftExtended b) { return b < a; }
  friend constexpr bool operator<=(SoftExtended a, SoftExtended b) { return a < b || a == b; }
  friend constexpr bool operator>=(SoftExtended a, SoftExtended b) { return b < a || a == b; }

 private:
  static constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;

  constexpr int Exponent() const { return m_signExponent & kExponentMask; }
  constexpr std::uint16_t Sign() const { return m_signExponent & kSignBit; }
  constexpr bool IsNormal() const { return static_cast<unsigned>(Exponent() - 1) < kExponentMask - 1; }
  constexpr bool IsZero() const { return Exponent() == 0 && m_significand == 0; }
  static constexpr SoftExtended Quiet(SoftExtended x) {
    return FromBits(x.m_signExponent, x.m_significand | kQuietBit);
  }
  static constexpr bool MagnitudeLess(SoftExtended a, SoftExtended b) {
    return a.Exponent() != b.Exponent() ? a.Exponent() < b.Exponent() : a.m_significand < b.m_significand;
  }

  // The value (hi + lo / 2^64) * 2^(e - kBias - 63), hi with its top bit set, rounded; e
  // may lie outside the exponent range.
  static constexpr SoftExtended RoundPack(std::uint16_t sign, int e, std::uint64_t hi, std::uint64_t lo) {
    if (e >= 1 && e < kExponentMask) [[likely]] {
      if (lo > kHalf || (lo == kHalf && (hi & 1) != 0)) {
        if (++hi == 0) return e + 1 == kExponentMask ? Infinity(sign) : FromBits(sign | (e + 1), kIntegerBit);
      }
      return FromBits(static_cast<std::uint16_t>(sign | e), hi);
    }
    return RoundPackOutside(sign, e, hi, lo);
  }
  // Overflow to infinity, or a subnormal result rounded once on its own grid.
  static constexpr SoftExtended RoundPackOutside(std::uint16_t sign, int e, std::uint64_t hi,
                                                 std::uint64_t lo) {
    if (e >= kExponentMask) return Infinity(sign);
    const int shift = 1 - e;  // the significand's bits below the smallest subnormal
    std::uint64_t kept = 0, fraction = 0;
    bool sticky = false;
    if (shift < 64) {
      kept = hi >> shift;
      fraction = (hi << (64 - shift)) | (lo >> shift);
      sticky = (lo << (64 - shift)) != 0;
    } else if (shift == 64) {
      fraction = hi;
      sticky = lo != 0;
    } else if (shift < 128) {
      fraction = hi >> (shift - 64);
      sticky = (hi << (128 - shift)) != 0 || lo != 0;
    } else {
      sticky = true;
    }
    fraction |= sticky ? 1 : 0;
    if (fraction > kHalf || (fraction == kHalf && (kept & 1) != 0)) ++kept;
    // Rounding up to the integer bit gives the smallest normal number.
    return FromBits(static_cast<std::uint16_t>(sign | ((kept & kIntegerBit) != 0 ? 1 : 0)), kept);
  }
  static constexpr SoftExtended Infinity(std::uint16_t sign) {
    return FromBits(sign | kExponentMask, kIntegerBit);
  }

  // The cores take normalised operands (the integer bit set) whose biased exponents may
  // be below 1, as subnormals are once normalised.
  static constexpr SoftExtended AddNormal(std::uint16_t signA, int ea, std::uint64_t ma, std::uint16_t signB,
                                          int eb, std::uint64_t mb) {
    if (ea < eb || (ea == eb && ma < mb)) {
      std::swap(signA, signB);
      std::swap(ea, eb);
      std::swap(ma, mb);
    }
    const int d = ea - eb;
    // A = ma * 2^63 and B = mb * 2^(63 - d) in 128 bits, a bit of headroom above them; the
    // bits B loses are kept as its lowest bit, far below the rounding point.
    const std::uint64_t aHi = ma >> 1, aLo = ma << 63;
    std::uint64_t bHi = 0, bLo = 0;
    if (d <= 63) {
      const int up = 63 - d;
      bHi = up == 0 ? 0 : mb >> (64 - up);
      bLo = mb << up;
    } else if (d < 127) {
      const int down = d - 63;
      bLo = (mb >> down) | ((mb << (64 - down)) != 0 ? 1 : 0);
    } else {
      bLo = 1;
    }
    std::uint64_t hi = 0, lo = 0;
    if (signA == signB) {
      lo = aLo + bLo;
      hi = aHi + bHi + (lo < aLo ? 1 : 0);
    } else {
      lo = aLo - bLo;
      hi = aHi - bHi - (aLo < bLo ? 1 : 0);
      if ((hi | lo) == 0) return SoftExtended();  // x - x is +0
    }
    int shift = 0;
    if (hi == 0) {
      shift = 64;
      hi = lo;
      lo = 0;
    }
    const int s = std::countl_zero(hi);
    if (s != 0) {
      hi = (hi << s) | (lo >> (64 - s));
      lo <<= s;
    }
    shift += s;
    return RoundPack(signA, ea + 1 - shift, hi, lo);
  }

  static constexpr SoftExtended MulNormal(std::uint16_t sign, int ea, std::uint64_t ma, int eb,
                                          std::uint64_t mb) {
    WordPair p = MulWords(ma, mb);
    int e = ea + eb - kBias + 1;
    if ((p.hi & kIntegerBit) == 0) {
      p.hi = (p.hi << 1) | (p.lo >> 63);
      p.lo <<= 1;
      --e;
    }
    return RoundPack(sign, e, p.hi, p.lo);
  }

  static constexpr SoftExtended DivNormal(std::uint16_t sign, int ea, std::uint64_t ma, int eb,
                                          std::uint64_t mb) {
    if (mb == kIntegerBit) return RoundPack(sign, ea - eb + kBias, ma, 0);  // a power of two: exact
    // ma * 2^63 or ma * 2^64 over mb: a quotient of exactly 64 bits, and its remainder.
    const bool shifted = ma >= mb;
    std::uint64_t rem = 0;
    const std::uint64_t q = DivWords(shifted ? ma >> 1 : ma, shifted ? ma << 63 : 0, mb, rem);
    // What the remainder tells of the rest: nothing, below, at or above one half.
    const std::uint64_t rest = rem == 0 ? 0 : rem > mb - rem ? kHalf + 1 : rem == mb - rem ? kHalf : 1;
    return RoundPack(sign, ea - eb + kBias - (shifted ? 0 : 1), q, rest);
  }

  // floor(sqrt(hi:lo)) for (hi:lo) >= 2^126, and whether the remainder exceeds the root.
  static std::uint64_t RootWords(std::uint64_t hi, std::uint64_t lo, bool& inexact, bool& aboveHalf);

  static SoftExtended SqrtNormal(int e, std::uint64_t m) {
    // m * 2^x with x even after taking one bit less when x is odd.
    const int x = e - kBias - 63;
    const bool odd = (x & 1) != 0;
    bool inexact = false, aboveHalf = false;
    const std::uint64_t root = RootWords(odd ? m >> 1 : m, odd ? m << 63 : 0, inexact, aboveHalf);
    const int k = odd ? 63 : 64;
    // The remainder is never exactly half a unit.
    return RoundPack(0, kBias + 63 + (x - k) / 2, root, aboveHalf ? kHalf + 1 : inexact ? 1 : 0);
  }

  static SoftExtended AddSpecial(SoftExtended a, SoftExtended b, bool subtract);
  static SoftExtended MulSpecial(SoftExtended a, SoftExtended b);
  static SoftExtended DivSpecial(SoftExtended a, SoftExtended b);
  static SoftExtended SqrtSpecial(SoftExtended x);

  std::uint64_t m_significand = 0;
  std::uint16_t m_signExponent = 0;
};

#ifdef TAVORIN_X87_LONG_DOUBLE
// The bits of the unit's own format, in memory as in its registers (little-endian, ten bytes).
inline SoftExtended SoftFromNative(long double x) {
  std::uint64_t significand = 0;
  std::uint16_t signExponent = 0;
  unsigned char bytes[sizeof(long double)];
  std::memcpy(bytes, &x, sizeof x);
  std::memcpy(&significand, bytes, 8);
  std::memcpy(&signExponent, bytes + 8, 2);
  return SoftExtended::FromBits(signExponent, significand);
}

inline long double NativeFromSoft(SoftExtended x) {
  unsigned char bytes[sizeof(long double)] = {};
  const std::uint64_t significand = x.Significand();
  const std::uint16_t signExponent = x.SignExponent();
  std::memcpy(bytes, &significand, 8);
  std::memcpy(bytes + 8, &signExponent, 2);
  long double result = 0;
  std::memcpy(&result, bytes, sizeof result);
  return result;
}
#endif

#ifdef TAVORIN_NATIVE_EXTENDED
using Extended = long double;

// The soft form's names for the native one: the same instructions as before.
inline long double Sqrt(long double x) { return std::sqrt(x); }
inline long double Fabs(long double x) { return std::fabs(x); }
// rint, unlike nearbyint, is one instruction: it need not keep the inexact flag.
inline long double Rint(long double x) { return std::rint(x); }
// A cast would switch the unit's rounding mode and back.
inline std::int64_t LlRint(long double x) { return std::llrint(x); }
#else
using Extended = SoftExtended;
#endif

// A 128-bit integer rounded to Extended.
inline Extended ToExtended(Wide w) {
#if defined(TAVORIN_NATIVE_EXTENDED) && defined(TAVORIN_NATIVE_INT128)
  return static_cast<long double>(w);
#else
  const bool negative = w < 0;
  const WordPair words = WordsOf(static_cast<UWide>(negative ? -w : w));
  const SoftExtended soft = SoftExtended::FromWords(negative, words.hi, words.lo);
#ifdef TAVORIN_NATIVE_EXTENDED
  return NativeFromSoft(soft);
#else
  return soft;
#endif
#endif
}

}  // namespace tavorin
