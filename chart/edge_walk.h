// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "chart/wide_int.h"

#include <cstdint>

namespace tavorin {

// Geometry on 64-bit positions needs sums and differences beyond 64 bits (a corner one
// pixel past INT64_MAX, the length of a line across the whole range): Wide and UWide.

struct QuotientRemainder {
  UWide quotient;
  UWide remainder;
};

// a * b / c for a < c < 2^126 and b < 2^126, exact, without forming the product:
// shift-and-subtract keeps the partial remainder below c.
constexpr QuotientRemainder MulDiv(UWide a, UWide b, UWide c) {
  constexpr UWide kHalf = UWide{1} << 64;
  // An edge walked from its upper end, or one that goes straight down: no division.
  if (a == 0 || b == 0) return {0, 0};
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

struct FloorDivision {
  Wide quotient;
  Wide remainder;  // 0 <= remainder < q
};

// floor(p * r / q) for 0 <= p < q, any sign of r.
constexpr FloorDivision FloorMulDiv(Wide p, Wide r, Wide q) {
  const bool negative = r < 0;
  const auto [quotient, remainder] =
      MulDiv(static_cast<UWide>(p), static_cast<UWide>(negative ? -r : r), static_cast<UWide>(q));
  if (!negative || remainder == 0) {
    const Wide magnitude = static_cast<Wide>(quotient);
    return {negative ? -magnitude : magnitude, 0 + static_cast<Wide>(remainder)};
  }
  return {-static_cast<Wide>(quotient) - 1, q - static_cast<Wide>(remainder)};
}

// The x where an edge from (xa, ya) down to (xb, yb), ya < yb, crosses the rows from y on,
// walked row by row in exact integer steps.
class EdgeWalk {
 public:
  constexpr EdgeWalk() = default;
  constexpr EdgeWalk(Wide xa, Wide ya, Wide xb, Wide yb, Wide y) : m_q(yb - ya) {
    const Wide r = xb - xa;
    const auto start = FloorMulDiv(y - ya, r, m_q);
    m_floor = xa + start.quotient;
    m_remainder = start.remainder;
    m_stepFloor = r / m_q;
    m_stepRemainder = r % m_q;
    if (m_stepRemainder < 0) {
      m_stepRemainder += m_q;
      --m_stepFloor;
    }
  }

  // ceil of the crossing on the current row.
  constexpr Wide CeilX() const { return m_floor + (m_remainder != 0 ? 1 : 0); }

  // Whether CeilX is the same `rows` rows further down, found without walking there: the
  // crossing moves by rows * (xb - xa) / (yb - ya), which stays far below 2^126 for
  // corners of 64-bit positions and a picture's rows.
  constexpr bool SameCeilAfter(Wide rows) const {
    const Wide later = m_remainder + rows * (m_stepFloor * m_q + m_stepRemainder);
    // The crossing is in the same pixel if ceil(later / m_q) still is what m_remainder gives.
    return m_remainder != 0 ? later > 0 && later <= m_q : later > -m_q && later <= 0;
  }

  constexpr void NextRow() {
    m_floor += m_stepFloor;
    m_remainder += m_stepRemainder;
    if (m_remainder >= m_q) {
      m_remainder -= m_q;
      ++m_floor;
    }
  }

 private:
  Wide m_q = 1;
  Wide m_floor = 0;      // floor of the crossing on the current row
  Wide m_remainder = 0;  // 0 <= m_remainder < m_q
  Wide m_stepFloor = 0;
  Wide m_stepRemainder = 0;
};

}  // namespace tavorin
