// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// 128-bit integers for the chart's geometry: the compiler's own where it has one, otherwise
// (MSVC, 32-bit targets, or TAVORIN_PORTABLE_INT128 forcing it) a portable two-word form with
// the same wrap-around arithmetic.

#include <bit>
#include <concepts>
#include <cstdint>
#include <type_traits>

namespace tavorin {

#if defined(__SIZEOF_INT128__) && !defined(TAVORIN_PORTABLE_INT128)
#define TAVORIN_NATIVE_INT128 1
inline constexpr bool kNativeInt128 = true;
#else
inline constexpr bool kNativeInt128 = false;
#endif

// The 128-bit product of two 64-bit words, as two words.
struct WordPair {
  std::uint64_t hi = 0;
  std::uint64_t lo = 0;
};

constexpr WordPair MulWords(std::uint64_t a, std::uint64_t b) {
#ifdef TAVORIN_NATIVE_INT128
  __extension__ const unsigned __int128 p = static_cast<unsigned __int128>(a) * b;
  return {static_cast<std::uint64_t>(p >> 64), static_cast<std::uint64_t>(p)};
#else
  // From 32-bit halves: the middle sum cannot overflow (at most 3 * (2^32 - 1)).
  const std::uint64_t a0 = a & 0xffffffffu, a1 = a >> 32, b0 = b & 0xffffffffu, b1 = b >> 32;
  const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  const std::uint64_t middle = (p00 >> 32) + (p01 & 0xffffffffu) + (p10 & 0xffffffffu);
  return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & 0xffffffffu)};
#endif
}

// (hi:lo) / d and its remainder, for d with its top bit set and hi < d, so that the
// quotient fits a word: two steps of 32-bit digits (Knuth's algorithm D).
constexpr std::uint64_t DivWords(std::uint64_t hi, std::uint64_t lo, std::uint64_t d, std::uint64_t& rem) {
#ifdef TAVORIN_NATIVE_INT128
  __extension__ const unsigned __int128 n = (static_cast<unsigned __int128>(hi) << 64) | lo;
  rem = static_cast<std::uint64_t>(n % d);
  return static_cast<std::uint64_t>(n / d);
#else
  const std::uint64_t d1 = d >> 32, d0 = d & 0xffffffffu;
  const std::uint64_t l1 = lo >> 32, l0 = lo & 0xffffffffu;
  // Each digit estimated from the divisor's top half, then lowered at most twice.
  const auto digit = [&](std::uint64_t top, std::uint64_t next) {
    std::uint64_t q = top / d1, r = top - q * d1;
    while ((q >> 32) != 0 || q * d0 > ((r << 32) | next)) {
      --q;
      r += d1;
      if ((r >> 32) != 0) break;
    }
    return q;
  };
  const std::uint64_t q1 = digit(hi, l1);
  const std::uint64_t middle = ((hi << 32) | l1) - q1 * d;  // below d, wrapped arithmetic
  const std::uint64_t q0 = digit(middle, l0);
  rem = ((middle << 32) | l0) - q0 * d;
  return (q1 << 32) | q0;
#endif
}

class Int128;

// Unsigned 128-bit integer modulo 2^128.
class UInt128 {
 public:
  constexpr UInt128() = default;
  template <std::integral T>
  constexpr UInt128(T v)  // NOLINT: converts like a built-in integer
      : m_hi(SignWord(v)), m_lo(static_cast<std::uint64_t>(v)) {}
  static constexpr UInt128 FromWords(std::uint64_t hi, std::uint64_t lo) {
    UInt128 u;
    u.m_hi = hi;
    u.m_lo = lo;
    return u;
  }

  constexpr std::uint64_t Hi() const { return m_hi; }
  constexpr std::uint64_t Lo() const { return m_lo; }

  template <std::integral T>
  requires(!std::same_as<T, bool>) explicit constexpr operator T() const { return static_cast<T>(m_lo); }
  explicit constexpr operator bool() const { return (m_hi | m_lo) != 0; }

  friend constexpr UInt128 operator+(UInt128 a, UInt128 b) {
    const std::uint64_t lo = a.m_lo + b.m_lo;
    return FromWords(a.m_hi + b.m_hi + (lo < a.m_lo ? 1 : 0), lo);
  }
  friend constexpr UInt128 operator-(UInt128 a, UInt128 b) {
    return FromWords(a.m_hi - b.m_hi - (a.m_lo < b.m_lo ? 1 : 0), a.m_lo - b.m_lo);
  }
  friend constexpr UInt128 operator-(UInt128 a) { return UInt128{} - a; }
  friend constexpr UInt128 operator*(UInt128 a, UInt128 b) {
    const WordPair low = MulWords(a.m_lo, b.m_lo);
    return FromWords(low.hi + a.m_hi * b.m_lo + a.m_lo * b.m_hi, low.lo);
  }
  friend constexpr UInt128 operator/(UInt128 a, UInt128 b) { return DivMod(a, b, nullptr); }
  friend constexpr UInt128 operator%(UInt128 a, UInt128 b) {
    UInt128 rem;
    DivMod(a, b, &rem);
    return rem;
  }
  friend constexpr UInt128 operator~(UInt128 a) { return FromWords(~a.m_hi, ~a.m_lo); }
  friend constexpr UInt128 operator&(UInt128 a, UInt128 b) {
    return FromWords(a.m_hi & b.m_hi, a.m_lo & b.m_lo);
  }
  friend constexpr UInt128 operator|(UInt128 a, UInt128 b) {
    return FromWords(a.m_hi | b.m_hi, a.m_lo | b.m_lo);
  }
  friend constexpr UInt128 operator<<(UInt128 a, int n) {
    if (n == 0) return a;
    if (n >= 64) return FromWords(a.m_lo << (n - 64), 0);
    return FromWords((a.m_hi << n) | (a.m_lo >> (64 - n)), a.m_lo << n);
  }
  friend constexpr UInt128 operator>>(UInt128 a, int n) {
    if (n == 0) return a;
    if (n >= 64) return FromWords(0, a.m_hi >> (n - 64));
    return FromWords(a.m_hi >> n, (a.m_lo >> n) | (a.m_hi << (64 - n)));
  }
  friend constexpr bool operator==(UInt128 a, UInt128 b) = default;
  friend constexpr bool operator<(UInt128 a, UInt128 b) {
    return a.m_hi != b.m_hi ? a.m_hi < b.m_hi : a.m_lo < b.m_lo;
  }
  friend constexpr bool operator>(UInt128 a, UInt128 b) { return b < a; }
  friend constexpr bool operator<=(UInt128 a, UInt128 b) { return !(b < a); }
  friend constexpr bool operator>=(UInt128 a, UInt128 b) { return !(a < b); }

  constexpr UInt128& operator+=(UInt128 b) { return *this = *this + b; }
  constexpr UInt128& operator-=(UInt128 b) { return *this = *this - b; }
  constexpr UInt128& operator<<=(int n) { return *this = *this << n; }
  constexpr UInt128& operator>>=(int n) { return *this = *this >> n; }
  constexpr UInt128& operator++() { return *this += 1; }
  constexpr UInt128& operator--() { return *this -= 1; }

  // a / b, and a % b into *rem; b must not be 0.
  static constexpr UInt128 DivMod(UInt128 a, UInt128 b, UInt128* rem) {
    if (b.m_hi == 0) {
      const int s = std::countl_zero(b.m_lo);
      const std::uint64_t d = b.m_lo << s;
      // The upper word first, then (its remainder : lower word), both on the normalised divisor.
      std::uint64_t r = 0;
      const std::uint64_t qHi = a.m_hi / b.m_lo;
      const std::uint64_t top = a.m_hi % b.m_lo;
      const std::uint64_t nHi = s == 0 ? top : (top << s) | (a.m_lo >> (64 - s));
      const std::uint64_t qLo = DivWords(nHi, a.m_lo << s, d, r);
      if (rem) *rem = UInt128(r >> s);
      return FromWords(qHi, qLo);
    }
    // The quotient fits a word: estimated from the top words, then off by at most one.
    const int s = std::countl_zero(b.m_hi);
    const std::uint64_t top = (b << s).m_hi;
    const UInt128 half = a >> 1;
    std::uint64_t ignored = 0;
    std::uint64_t q = DivWords(half.m_hi, half.m_lo, top, ignored) >> (63 - s);
    if (q != 0) --q;
    UInt128 r = a - b * UInt128(q);
    if (r >= b) {
      ++q;
      r -= b;
    }
    if (rem) *rem = r;
    return UInt128(q);
  }

 private:
  template <std::integral T>
  static constexpr std::uint64_t SignWord(T v) {
    if constexpr (std::is_signed_v<T>) {
      return v < 0 ? ~std::uint64_t{0} : 0;
    } else {
      return 0;
    }
  }

  std::uint64_t m_hi = 0;
  std::uint64_t m_lo = 0;
};

// Signed 128-bit integer in two's complement, wrapping like the unsigned one; division
// truncates toward zero, a right shift keeps the sign.
class Int128 {
 public:
  constexpr Int128() = default;
  template <std::integral T>
  constexpr Int128(T v)  // NOLINT: converts like a built-in integer
      : m_bits(v) {}
  explicit constexpr Int128(UInt128 bits) : m_bits(bits) {}
  explicit constexpr operator UInt128() const { return m_bits; }

  template <std::integral T>
  requires(!std::same_as<T, bool>) explicit constexpr operator T() const {
    return static_cast<T>(m_bits.Lo());
  }
  explicit constexpr operator bool() const { return static_cast<bool>(m_bits); }

  constexpr bool Negative() const { return (m_bits.Hi() >> 63) != 0; }

  friend constexpr Int128 operator+(Int128 a, Int128 b) { return Int128(a.m_bits + b.m_bits); }
  friend constexpr Int128 operator-(Int128 a, Int128 b) { return Int128(a.m_bits - b.m_bits); }
  friend constexpr Int128 operator-(Int128 a) { return Int128(-a.m_bits); }
  friend constexpr Int128 operator*(Int128 a, Int128 b) { return Int128(a.m_bits * b.m_bits); }
  friend constexpr Int128 operator/(Int128 a, Int128 b) {
    const UInt128 q = Magnitude(a) / Magnitude(b);
    return Int128(a.Negative() != b.Negative() ? -q : q);
  }
  friend constexpr Int128 operator%(Int128 a, Int128 b) {
    const UInt128 r = Magnitude(a) % Magnitude(b);
    return Int128(a.Negative() ? -r : r);
  }
  friend constexpr Int128 operator&(Int128 a, Int128 b) { return Int128(a.m_bits & b.m_bits); }
  friend constexpr Int128 operator<<(Int128 a, int n) { return Int128(a.m_bits << n); }
  friend constexpr Int128 operator>>(Int128 a, int n) {
    if (!a.Negative()) return Int128(a.m_bits >> n);
    return Int128(~(~a.m_bits >> n));
  }
  friend constexpr bool operator==(Int128 a, Int128 b) = default;
  friend constexpr bool operator<(Int128 a, Int128 b) {
    // Flipping the sign bit orders two's complement like unsigned numbers.
    constexpr UInt128 kSign = UInt128::FromWords(std::uint64_t{1} << 63, 0);
    return (a.m_bits + kSign) < (b.m_bits + kSign);
  }
  friend constexpr bool operator>(Int128 a, Int128 b) { return b < a; }
  friend constexpr bool operator<=(Int128 a, Int128 b) { return !(b < a); }
  friend constexpr bool operator>=(Int128 a, Int128 b) { return !(a < b); }

  constexpr Int128& operator+=(Int128 b) { return *this = *this + b; }
  constexpr Int128& operator-=(Int128 b) { return *this = *this - b; }
  constexpr Int128& operator<<=(int n) { return *this = *this << n; }
  constexpr Int128& operator>>=(int n) { return *this = *this >> n; }
  constexpr Int128& operator++() { return *this += 1; }
  constexpr Int128& operator--() { return *this -= 1; }

 private:
  static constexpr UInt128 Magnitude(Int128 a) { return a.Negative() ? -a.m_bits : a.m_bits; }

  UInt128 m_bits;
};

#ifdef TAVORIN_NATIVE_INT128
__extension__ using Wide = __int128;
__extension__ using UWide = unsigned __int128;
#else
using Wide = Int128;
using UWide = UInt128;
#endif

// The words of a 128-bit value in two's complement, for either form.
constexpr WordPair WordsOf(UWide u) {
#ifdef TAVORIN_NATIVE_INT128
  return {static_cast<std::uint64_t>(u >> 64), static_cast<std::uint64_t>(u)};
#else
  return {u.Hi(), u.Lo()};
#endif
}

}  // namespace tavorin
