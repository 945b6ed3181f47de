#pragma once

#include <cstdint>

namespace tavorin {

// Geometry on 64-bit positions needs sums and differences beyond 64 bits
// (a corner one pixel past INT64_MAX, the length of a line across the whole range).
__extension__ using Wide = __int128;
__extension__ using UWide = unsigned __int128;

struct QuotientRemainder {
  UWide quotient;
  UWide remainder;
};

// a * b / c for a < c < 2^126 and b < 2^126, exact, without forming the product:
// shift-and-subtract keeps the partial remainder below c.
constexpr QuotientRemainder MulDiv(UWide a, UWide b, UWide c) {
  constexpr UWide kHalf = UWide{1} << 64;
  if (a < kHalf && b < kHalf) {
    const UWide product = a * b;
    return {product / c, product % c};
  }
  UWide quotient = 0;
  UWide remainder = 0;
  for (int bit = 127; bit >= 0; --bit) {
    quotient <<= 1;
    remainder <<= 1;
    if (remainder >= c) {
      remainder -= c;
      ++quotient;
    }
    if ((b >> bit) & 1) {
      remainder += a;
      if (remainder >= c) {
        remainder -= c;
        ++quotient;
      }
    }
  }
  return {quotient, remainder};
}

// ceil(p * r / q) for 0 <= p < q, any sign of r.
constexpr Wide CeilMulDiv(Wide p, Wide r, Wide q) {
  const bool negative = r < 0;
  const auto [quotient, remainder] =
      MulDiv(static_cast<UWide>(p), static_cast<UWide>(negative ? -r : r), static_cast<UWide>(q));
  const Wide magnitude = static_cast<Wide>(quotient);
  if (negative) return -magnitude;  // ceil(-x) = -floor(x)
  return magnitude + (remainder != 0 ? 1 : 0);
}

// round(p * r / q) for 0 <= p < q, halves away from zero.
constexpr Wide RoundMulDiv(Wide p, Wide r, Wide q) {
  const bool negative = r < 0;
  const auto [quotient, remainder] =
      MulDiv(static_cast<UWide>(p), static_cast<UWide>(negative ? -r : r), static_cast<UWide>(q));
  const Wide magnitude = static_cast<Wide>(quotient) + (2 * remainder >= static_cast<UWide>(q) ? 1 : 0);
  return negative ? -magnitude : magnitude;
}

}  // namespace tavorin
