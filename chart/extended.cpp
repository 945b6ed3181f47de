// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/extended.h"

#include <algorithm>

namespace tavorin {

namespace {

using X = SoftExtended;

constexpr int ExponentOf(X x) { return x.SignExponent() & X::kExponentMask; }
constexpr std::uint16_t SignOf(X x) { return x.SignExponent() & X::kSignBit; }
constexpr bool IsInfinite(X x) { return ExponentOf(x) == X::kExponentMask && (x.Significand() << 1) == 0; }
constexpr bool IsZeroValue(X x) { return ExponentOf(x) == 0 && x.Significand() == 0; }
constexpr X Quiet(X x) { return X::FromBits(x.SignExponent(), x.Significand() | X::kQuietBit); }

// The unit's answer to an invalid operation: the negative quiet NaN it calls indefinite.
constexpr X Indefinite() { return X::FromBits(0xffff, X::kIntegerBit | X::kQuietBit); }

// The NaN the unit gives back for operands of which at least one is a NaN: a quiet one
// before a signalling one, else the larger significand, else the positive one; quieted.
X PropagateNaN(X a, X b) {
  if (!b.IsNaN()) return Quiet(a);
  if (!a.IsNaN()) return Quiet(b);
  const bool aQuiet = (a.Significand() & X::kQuietBit) != 0, bQuiet = (b.Significand() & X::kQuietBit) != 0;
  if (aQuiet != bQuiet) return aQuiet ? a : b;
  if (a.Significand() != b.Significand()) return Quiet(a.Significand() > b.Significand() ? a : b);
  return Quiet(SignOf(a) == 0 ? a : b);
}

struct Normalised {
  std::uint16_t sign;
  int exponent;  // biased, below 1 for a subnormal
  std::uint64_t significand;
};

// A finite nonzero value with its integer bit set.
constexpr Normalised Normalise(X x) {
  int e = ExponentOf(x);
  std::uint64_t m = x.Significand();
  if (e == 0) {
    const int shift = std::countl_zero(m);
    m <<= shift;
    e = 1 - shift;
  }
  return {SignOf(x), e, m};
}

}  // namespace

X X::AddSpecial(X a, X b, bool subtract) {
  if (a.IsNaN() || b.IsNaN()) return PropagateNaN(a, b);
  if (subtract) b = -b;
  if (IsInfinite(a) || IsInfinite(b)) {
    if (IsInfinite(a) && IsInfinite(b) && SignOf(a) != SignOf(b)) return Indefinite();
    return IsInfinite(a) ? a : b;
  }
  // Zeros of opposite signs add to +0.
  if (IsZeroValue(a)) return IsZeroValue(b) ? (SignOf(a) == SignOf(b) ? a : X()) : b;
  if (IsZeroValue(b)) return a;
  const Normalised na = Normalise(a), nb = Normalise(b);
  return AddNormal(na.sign, na.exponent, na.significand, nb.sign, nb.exponent, nb.significand);
}

X X::MulSpecial(X a, X b) {
  if (a.IsNaN() || b.IsNaN()) return PropagateNaN(a, b);
  const std::uint16_t sign = SignOf(a) ^ SignOf(b);
  if (IsInfinite(a) || IsInfinite(b)) return IsZeroValue(a) || IsZeroValue(b) ? Indefinite() : Infinity(sign);
  if (IsZeroValue(a) || IsZeroValue(b)) return FromBits(sign, 0);
  const Normalised na = Normalise(a), nb = Normalise(b);
  return MulNormal(sign, na.exponent, na.significand, nb.exponent, nb.significand);
}

X X::DivSpecial(X a, X b) {
  if (a.IsNaN() || b.IsNaN()) return PropagateNaN(a, b);
  const std::uint16_t sign = SignOf(a) ^ SignOf(b);
  if (IsInfinite(a)) return IsInfinite(b) ? Indefinite() : Infinity(sign);
  if (IsInfinite(b)) return FromBits(sign, 0);
  if (IsZeroValue(b)) return IsZeroValue(a) ? Indefinite() : Infinity(sign);
  if (IsZeroValue(a)) return FromBits(sign, 0);
  const Normalised na = Normalise(a), nb = Normalise(b);
  return DivNormal(sign, na.exponent, na.significand, nb.exponent, nb.significand);
}

X X::SqrtSpecial(X x) {
  if (x.IsNaN()) return Quiet(x);
  if (IsZeroValue(x)) return x;  // -0 stays -0
  if (SignOf(x) != 0) return Indefinite();
  if (IsInfinite(x)) return x;
  const Normalised n = Normalise(x);
  return SqrtNormal(n.exponent, n.significand);
}

std::uint64_t X::RootWords(std::uint64_t hi, std::uint64_t lo, bool& inexact, bool& aboveHalf) {
  const UInt128 n = UInt128::FromWords(hi, lo);
  const auto square = [](std::uint64_t r) {
    const WordPair p = MulWords(r, r);
    return UInt128::FromWords(p.hi, p.lo);
  };
  // A double's root of the upper word is within a few thousand units; one Newton step on
  // the residual brings that within one or two, and exact steps finish. Only the speed,
  // not the result, depends on how good the estimate is.
  const double estimate = std::sqrt(static_cast<double>(hi)) * 0x1p32;
  std::uint64_t r = estimate >= 0x1p64 ? ~std::uint64_t{0} : static_cast<std::uint64_t>(estimate);
  r = std::max(r, kIntegerBit);
  UInt128 sq = square(r);
  const bool low = sq <= n;
  const UInt128 residual = low ? n - sq : sq - n;
  const double step =
      std::min((static_cast<double>(residual.Hi()) * 0x1p64 + static_cast<double>(residual.Lo())) /
                   (2.0 * static_cast<double>(r)),
               0x1p62);
  const auto delta = static_cast<std::uint64_t>(step);
  if (low) {
    r = delta > ~r ? ~std::uint64_t{0} : r + delta;
  } else {
    r = std::max(r - delta, kIntegerBit);
  }
  sq = square(r);
  while (sq > n) sq = square(--r);
  UInt128 rem = n - sq;
  // (r + 1)^2 <= n while the remainder exceeds 2r.
  while (rem > (UInt128(r) << 1)) {
    rem -= (UInt128(r) << 1) + 1;
    ++r;
  }
  inexact = rem != 0;
  aboveHalf = rem > UInt128(r);
  return r;
}

X::operator double() const {
  const std::uint64_t sign = static_cast<std::uint64_t>(SignOf(*this)) << 48;
  constexpr std::uint64_t kInfinity = std::uint64_t{0x7ff} << 52;
  constexpr std::uint64_t kFraction = (std::uint64_t{1} << 52) - 1;
  if (ExponentOf(*this) == kExponentMask) {
    if (IsInfinite(*this)) return std::bit_cast<double>(sign | kInfinity);
    // The upper fraction bits, quieted.
    return std::bit_cast<double>(sign | kInfinity | (std::uint64_t{1} << 51) |
                                 ((m_significand >> 11) & kFraction));
  }
  if (IsZeroValue(*this)) return std::bit_cast<double>(sign);
  const Normalised n = Normalise(*this);
  int e = n.exponent - kBias + 1023;  // the double's biased exponent
  std::uint64_t kept = 0, fraction = 0;
  if (e >= 1) {
    kept = n.significand >> 11;
    fraction = n.significand << 53;
  } else {
    // Below the smallest normal double: rounded on the subnormal grid of 2^-1074.
    const int shift = 12 - e;
    if (shift > 64) return std::bit_cast<double>(sign);
    kept = shift == 64 ? 0 : n.significand >> shift;
    fraction = shift == 64 ? n.significand : n.significand << (64 - shift);
    e = 0;
  }
  if (fraction > kHalf || (fraction == kHalf && (kept & 1) != 0)) ++kept;
  if (e == 0) return std::bit_cast<double>(sign | kept);  // a carry makes it the smallest normal
  if ((kept >> 53) != 0) {
    kept >>= 1;
    ++e;
  }
  if (e >= 0x7ff) return std::bit_cast<double>(sign | kInfinity);
  return std::bit_cast<double>(sign | (static_cast<std::uint64_t>(e) << 52) | (kept & kFraction));
}

}  // namespace tavorin
