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

// round(p * r / q) for 0 <= p < q, halves away from zero.
constexpr Wide RoundMulDiv(Wide p, Wide r, Wide q) {
  const bool negative = r < 0;
  const auto [quotient, remainder] =
      MulDiv(static_cast<UWide>(p), static_cast<UWide>(negative ? -r : r), static_cast<UWide>(q));
  const Wide magnitude = static_cast<Wide>(quotient) + (2 * remainder >= static_cast<UWide>(q) ? 1 : 0);
  return negative ? -magnitude : magnitude;
}

// The x where an edge from (xa, ya) down to (xb, yb), ya < yb, crosses the rows from y on,
// walked with exact integer steps. `Int` may be a 64-bit integer when every coordinate
// lies within +-2^61: then no sum below leaves its range.
template <typename Int>
class EdgeWalk {
 public:
  constexpr EdgeWalk() = default;
  constexpr EdgeWalk(Wide xa, Wide ya, Wide xb, Wide yb, Wide y) {
    const Wide q = yb - ya, r = xb - xa;
    const auto start = FloorMulDiv(y - ya, r, q);
    Wide stepFloor = r / q, stepRemainder = r % q;
    if (stepRemainder < 0) {
      stepRemainder += q;
      --stepFloor;
    }
    m_q = static_cast<Int>(q);
    m_r = static_cast<Int>(r);
    m_x = static_cast<Int>(xa);
    m_floor = static_cast<Int>(start.quotient);
    m_remainder = static_cast<Int>(start.remainder);
    m_stepFloor = static_cast<Int>(stepFloor);
    m_stepRemainder = static_cast<Int>(stepRemainder);
  }

  // ceil of the crossing on the current row.
  constexpr Int CeilX() const { return m_x + m_floor + (m_remainder != 0 ? 1 : 0); }

  // Rows from the current one on that share its CeilX, at least 1; exact for steep
  // edges (where a long run pays for the division), 1 for the others.
  constexpr Int RowsUnchanged(Int atMost) const {
    if (m_r == 0) return atMost;
    const Int run = m_r > 0 ? (m_r >= m_q / 4    ? 1
                               : m_remainder > 0 ? (m_q - m_remainder) / m_r + 1
                                                 : 1)
                            : (-m_r >= m_q / 4 ? 1 : CeilDiv(m_remainder > 0 ? m_remainder : m_q, -m_r));
    return run < atMost ? run : atMost;
  }

  // Moves on by `rows`, at most RowsUnchanged() of them.
  constexpr void Advance(Int rows) {
    if (rows == 1) {
      m_floor += m_stepFloor;
      m_remainder += m_stepRemainder;
      if (m_remainder >= m_q) {
        m_remainder -= m_q;
        ++m_floor;
      }
      return;
    }
    // Within one run rows * |r| stays below q + |r|.
    Int value = m_remainder + rows * m_r;
    Int carry = value / m_q;
    value %= m_q;
    if (value < 0) {
      value += m_q;
      --carry;
    }
    m_floor += carry;
    m_remainder = value;
  }

 private:
  static constexpr Int CeilDiv(Int a, Int b) { return (a + b - 1) / b; }

  Int m_q = 1;
  Int m_r = 0;
  Int m_x = 0;
  Int m_floor = 0;
  Int m_remainder = 0;
  Int m_stepFloor = 0;
  Int m_stepRemainder = 0;
};

}  // namespace tavorin
