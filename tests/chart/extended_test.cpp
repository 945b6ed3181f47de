// SPDX-License-Identifier: GPL-3.0-or-later
// The software form of x87 extended arithmetic against the unit itself, bit for bit: random
// operands of every kind, and directed cases random ones never reach. It needs an x86
// target to compare with.

#include "chart/extended.h"
#include "chart/mapping.h"
#include "chart/scale.h"

#include <QString>

#include <gtest/gtest.h>

#include <array>
#include <cinttypes>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace tavorin {
namespace {

#ifdef TAVORIN_SOFT_EXTENDED
// A forced build must really run the software form.
static_assert(std::is_same_v<Extended, SoftExtended>);
#endif

#ifdef TAVORIN_X87_LONG_DOUBLE

using X = SoftExtended;
constexpr int kBias = X::kBias;

std::string Hex(X x) {
  char text[40];
  std::snprintf(text, sizeof text, "%04x:%016" PRIx64, x.SignExponent(), x.Significand());
  return text;
}

bool Same(X soft, long double native) {
  const X n = SoftFromNative(native);
  return soft.SignExponent() == n.SignExponent() && soft.Significand() == n.Significand();
}

bool Same(double soft, double native) {
  return std::bit_cast<std::uint64_t>(soft) == std::bit_cast<std::uint64_t>(native);
}

enum Op {
  kAdd,
  kSub,
  kMul,
  kDiv,
  kSqrt,
  kRint,
  kLlRint,
  kToDouble,
  kFromDouble,
  kFromInt64,
  kFromInt128,
  kCompare,
  kSign,
  kOpCount
};
constexpr std::array<const char*, kOpCount> kOpNames = {"add",
                                                        "subtract",
                                                        "multiply",
                                                        "divide",
                                                        "sqrt",
                                                        "rint",
                                                        "llrint",
                                                        "to double",
                                                        "from double",
                                                        "from int64",
                                                        "from int128",
                                                        "compare (6 relations)",
                                                        "negate and fabs"};

// Operations done and differences seen, per operation; the first differences reported.
class Comparison {
 public:
  explicit Comparison(const char* name) : m_name(name) {}

  template <typename Describe>
  void Record(Op op, bool same, Describe describe) {
    ++m_counts[op];
    if (!same && m_differences[op]++ < 8) ADD_FAILURE() << kOpNames[op] << ": " << describe();
  }

  // A line per operation on the output, and no differences expected.
  void Finish() const {
    long long total = 0, differences = 0;
    for (int op = 0; op < kOpCount; ++op) {
      if (m_counts[op] == 0) continue;
      std::printf("[ %s ] %-22s %10lld operations, %lld differences\n", m_name, kOpNames[op], m_counts[op],
                  m_differences[op]);
      total += m_counts[op];
      differences += m_differences[op];
      EXPECT_EQ(m_differences[op], 0) << kOpNames[op];
    }
    std::printf("[ %s ] %-22s %10lld operations, %lld differences\n", m_name, "all", total, differences);
  }

  long long Total() const {
    long long total = 0;
    for (const long long n : m_counts) total += n;
    return total;
  }

  void Binary(X a, X b) {
    const long double na = NativeFromSoft(a), nb = NativeFromSoft(b);
    const auto operands = [&](const char* op) { return Hex(a) + " " + op + " " + Hex(b); };
    X r = a + b;
    Record(kAdd, Same(r, na + nb), [&] { return operands("+") + " = " + Hex(r); });
    r = a - b;
    Record(kSub, Same(r, na - nb), [&] { return operands("-") + " = " + Hex(r); });
    r = a * b;
    Record(kMul, Same(r, na * nb), [&] { return operands("*") + " = " + Hex(r); });
    r = a / b;
    Record(kDiv, Same(r, na / nb), [&] { return operands("/") + " = " + Hex(r); });
    const bool same = (a < b) == (na < nb) && (a <= b) == (na <= nb) && (a > b) == (na > nb) &&
                      (a >= b) == (na >= nb) && (a == b) == (na == nb) && (a != b) == (na != nb);
    Record(kCompare, same, [&] { return operands("<=>"); });
  }

  void Unary(X x) {
    const long double n = NativeFromSoft(x);
    X r = Sqrt(x);
    Record(kSqrt, Same(r, std::sqrt(n)), [&] { return "sqrt " + Hex(x) + " = " + Hex(r); });
    Rounding(x);
    Narrowing(x);
    Record(kSign, Same(-x, -n) && Same(Fabs(x), std::fabs(n)), [&] { return "sign of " + Hex(x); });
  }

  void Rounding(X x) {
    const long double n = NativeFromSoft(x);
    const X r = Rint(x);
    Record(kRint, Same(r, std::rint(n)), [&] { return "rint " + Hex(x) + " = " + Hex(r); });
    const std::int64_t i = LlRint(x);
    Record(kLlRint, i == std::llrint(n), [&] { return "llrint " + Hex(x) + " = " + std::to_string(i); });
  }

  void Narrowing(X x) {
    const double d = static_cast<double>(x);
    Record(kToDouble, Same(d, static_cast<double>(NativeFromSoft(x))),
           [&] { return "double " + Hex(x) + " = " + std::to_string(d); });
  }

  void FromDouble(double d) {
    const X x(d);
    Record(kFromDouble, Same(x, static_cast<long double>(d)),
           [&] { return "from " + std::to_string(std::bit_cast<std::uint64_t>(d)) + " = " + Hex(x); });
  }

  void FromInt64(std::int64_t i) {
    const X x(i);
    Record(kFromInt64, Same(x, static_cast<long double>(i)),
           [&] { return "from " + std::to_string(i) + " = " + Hex(x); });
  }

  void FromInt128(bool negative, std::uint64_t hi, std::uint64_t lo) {
    __extension__ using Native = __int128;
    __extension__ const unsigned __int128 bits = (static_cast<unsigned __int128>(hi) << 64) | lo;
    // Negated in unsigned arithmetic: the most negative value has no positive twin.
    __extension__ const Native value = static_cast<Native>(negative ? -bits : bits);
    const X x = X::FromWords(negative, hi, lo);
    Record(kFromInt128, Same(x, static_cast<long double>(value)), [&] {
      return std::string("from ") + (negative ? "-" : "") + std::to_string(hi) + ":" + std::to_string(lo) +
             " = " + Hex(x);
    });
  }

 private:
  const char* m_name;
  std::array<long long, kOpCount> m_counts{};
  std::array<long long, kOpCount> m_differences{};
};

// A canonical encoding: the integer bit set exactly for the nonzero exponents.
X Encode(bool negative, int exponent, std::uint64_t fraction) {
  const auto signExponent = static_cast<std::uint16_t>((negative ? X::kSignBit : 0) | exponent);
  if (exponent == 0) return X::FromBits(signExponent, fraction & ~X::kIntegerBit);
  return X::FromBits(signExponent, fraction | X::kIntegerBit);
}

class Operands {
 public:
  explicit Operands(std::uint64_t seed) : m_random(seed) {}

  std::uint64_t Bits() { return m_random(); }
  int Below(int n) { return static_cast<int>(m_random() % static_cast<std::uint64_t>(n)); }
  bool Coin() { return (m_random() & 1) != 0; }

  // Significands that make rounding decide: random, sparse, short, with long runs of ones.
  std::uint64_t Fraction() {
    switch (Below(6)) {
      case 0:
        return Bits() & Bits() & Bits();
      case 1:
        return Bits() << Below(64);  // zeros below: often exact or a tie
      case 2:
        return ~std::uint64_t{0} >> Below(64);  // ones below
      case 3:
        return Bits() | (Bits() & Bits()) << 1;
      case 4:
        return (Bits() << Below(64)) | (std::uint64_t{1} << Below(64));
      default:
        return Bits();
    }
  }

  int Exponent() {
    switch (Below(6)) {
      case 0:
        return Below(100);  // subnormals and just above
      case 1:
        return X::kExponentMask - Below(100);  // near overflow, inf, NaN
      case 2:
      case 3:
        return kBias - 80 + Below(160);  // around 1
      default:
        return Below(X::kExponentMask + 1);
    }
  }

  static int Clamp(int e) { return std::clamp(e, 0, X::kExponentMask); }

  X Any() { return Encode(Coin(), Exponent(), Fraction()); }
  X WithExponent(int e) { return Encode(Coin(), Clamp(e), Fraction()); }

  // Values such as the chart forms: one-decimal numbers, the presets' scales, rows,
  // lengths of lines on 64-bit positions, doubles of any size.
  X ChartLike() {
    static constexpr double kScales[] = {5.0, 1.0, 2.5, 0.5, 2.0, 0.2};
    switch (Below(6)) {
      case 0:
        return X(static_cast<double>(static_cast<std::int64_t>(Bits() % 2'000'001) - 1'000'000) / 10.0);
      case 1:
        return X(kScales[Below(6)]);
      case 2:
        return X(static_cast<std::int64_t>(Bits() >> (1 + Below(63))) * (Coin() ? 1 : -1));
      case 3:
        return X::FromWords(Coin(), Bits() >> (62 + Below(2)), Bits());
      case 4:
        return X(static_cast<double>(Bits() >> Below(64)) * (Coin() ? 1.0 : -0.125));
      default: {
        const double d = std::bit_cast<double>(Bits());
        return X(std::isnan(d) ? 1.0 : d);
      }
    }
  }

  // A pair of operands: independent, or made to meet near each other's exponent, or with
  // a product or quotient near the edges of the range.
  std::pair<X, X> Pair(const std::vector<X>& specials) {
    const X a = Any();
    const int ea = a.SignExponent() & X::kExponentMask;
    switch (Below(8)) {
      case 0:
        return {a, Any()};
      case 1:
      case 2:
        return {a, WithExponent(ea + Below(261) - 130)};
      case 3: {
        // ea + eb - kBias near 0 (subnormal products) or near the top (overflow).
        const int target = Coin() ? Below(80) - 70 : X::kExponentMask - 6 + Below(12);
        return {a, WithExponent(target + kBias - ea)};
      }
      case 4: {
        const int target = Coin() ? Below(80) - 70 : X::kExponentMask - 6 + Below(12);
        return {a, WithExponent(ea - target + kBias)};
      }
      case 5:
      case 6:
        return {ChartLike(), ChartLike()};
      default: {
        const X s = specials[static_cast<std::size_t>(Below(static_cast<int>(specials.size())))];
        return Coin() ? std::pair{s, a} : std::pair{a, s};
      }
    }
  }

  // Operands for rounding to integers: mostly between 2^-2 and 2^65.
  X NearIntegers() { return Below(5) == 0 ? Any() : WithExponent(kBias - 2 + Below(67)); }

  // Operands for narrowing to double: mostly near its subnormals and its largest values.
  X NearDoubleEdges() {
    switch (Below(4)) {
      case 0:
        return WithExponent(kBias - 1022 - 70 + Below(80));
      case 1:
        return WithExponent(kBias + 1023 - 4 + Below(8));
      case 2: {
        // The 11 bits a double drops exactly half: a tie.
        const std::uint64_t fraction = (Bits() & ~std::uint64_t{0x7ff}) | 0x400;
        return Encode(Coin(), kBias - 1100 + Below(2200), fraction);
      }
      default:
        return Any();
    }
  }

  double AnyDouble() {
    std::uint64_t bits = Bits();
    if (Below(4) == 0) bits &= ~(std::uint64_t{0x7ff} << 52);  // subnormal or zero
    if (Below(8) == 0) bits |= std::uint64_t{0x7ff} << 52;     // inf or NaN
    return std::bit_cast<double>(bits);
  }

 private:
  std::mt19937_64 m_random;
};

constexpr X Power(int exponent) {
  return X::FromBits(static_cast<std::uint16_t>(kBias + exponent), X::kIntegerBit);
}

// The values where arithmetic changes its behaviour, each with both signs.
std::vector<X> DirectedValues() {
  const std::uint64_t kOnes = ~std::uint64_t{0};
  const std::vector<X> positive = {
      X(0.0),
      X::FromBits(0, 1),  // smallest subnormal
      X::FromBits(0, 3),
      X::FromBits(0, X::kIntegerBit - 1),  // largest subnormal
      X::FromBits(1, X::kIntegerBit),      // smallest normal
      X::FromBits(1, X::kIntegerBit + 1),
      X::FromBits(2, X::kIntegerBit),
      X(0x1p-1074),
      Power(-1075),
      Power(-1075) * X(3.0),
      Power(-1076) * X(3.0),
      X(0x1p-1022),
      X(0x1.fffffffffffffp-1023),
      X(0.5),
      X(1.0),
      X(1.5),
      X(2.0),
      X(3.0),
      X(0.1),
      X(0.2),
      X(2.5),
      X(5.0),
      X(12.5),
      X(82.5),
      X::FromBits(kBias - 1, kOnes),               // just below 1
      X::FromBits(kBias, X::kIntegerBit + 1),      // just above 1
      X::FromBits(kBias - 1, X::kIntegerBit | 1),  // just above one half
      X(220),
      X(195),
      X(100),
      Power(31),
      X((1LL << 31) - 1),
      X((1LL << 31) + 1),
      Power(31) + X(0.5),
      Power(31) - X(0.5),
      Power(62) + X(0.5),
      Power(62) + X(1.5),
      Power(63),
      X::FromBits(kBias + 62, kOnes),  // 2^63 - 1/2
      X(std::numeric_limits<std::int64_t>::max()),
      Power(63) + X(1),
      Power(63) + X(2),
      Power(64),
      X::FromBits(kBias + 63, kOnes),          // 2^64 - 1
      X(0x1.fffffffffffffp1023),               // the largest double
      X(0x1.fffffffffffffp1023) + X(0x1p970),  // and half its unit more: rounds to inf
      X(0x1.fffffffffffffp1023) + X(0x1.fffffffffffffp969),
      Power(1024),
      X::FromBits(X::kExponentMask - 1, kOnes),  // the largest finite
      X::FromBits(X::kExponentMask - 1, X::kIntegerBit),
      X::FromBits(X::kExponentMask, X::kIntegerBit),                 // inf
      X::FromBits(X::kExponentMask, X::kIntegerBit | X::kQuietBit),  // quiet NaN
      X::FromBits(X::kExponentMask, X::kIntegerBit | X::kQuietBit | 1),
      X::FromBits(X::kExponentMask, X::kIntegerBit | X::kQuietBit | 5),
      X::FromBits(X::kExponentMask, X::kIntegerBit | 1),  // signalling NaNs
      X::FromBits(X::kExponentMask, X::kIntegerBit | 5),
  };
  std::vector<X> all;
  for (const X x : positive) {
    all.push_back(x);
    all.push_back(-x);
  }
  return all;
}

TEST(SoftExtended, MatchesTheX87UnitOnRandomOperations) {
  Comparison random("random");
  Operands operands(20240607);
  const std::vector<X> specials = DirectedValues();
  constexpr int kRounds = 1'000'000;
  for (int i = 0; i < kRounds; ++i) {
    const auto [a, b] = operands.Pair(specials);
    random.Binary(a, b);
    random.Unary(operands.Below(4) == 0 ? a : Fabs(a));
    random.Rounding(operands.NearIntegers());
    random.Narrowing(operands.NearDoubleEdges());
    random.FromDouble(operands.AnyDouble());
    random.FromInt64(static_cast<std::int64_t>(operands.Bits() >> operands.Below(64)));
    // Magnitudes below 2^127, as a Wide holds them.
    random.FromInt128(operands.Coin(),
                      operands.Below(4) == 0 ? 0 : operands.Bits() >> (1 + operands.Below(63)),
                      operands.Fraction());
  }
  random.Finish();
  EXPECT_GE(random.Total(), 10'000'000);
}

TEST(SoftExtended, MatchesTheX87UnitOnDirectedCases) {
  Comparison directed("directed");
  const std::vector<X> values = DirectedValues();
  for (const X a : values) {
    directed.Unary(a);
    for (const X b : values) directed.Binary(a, b);
  }
  // Products and sums exactly half a unit from two neighbours, both ways to even.
  for (std::int64_t u = 1; u < 64; u += 2) {
    for (std::int64_t w = 1; w < 64; w += 2) directed.Binary(X((1LL << 32) + u), X((1LL << 32) + w));
  }
  for (std::int64_t k = 0; k < 64; ++k) {
    for (const double half : {0.5, -0.5, 0.25, 0.75, -0.75, 1.5}) directed.Binary(Power(63) + X(k), X(half));
  }
  // Subnormal results exactly half-way between two subnormals, and rounding up into the
  // smallest normal.
  for (std::uint64_t s = 1; s <= 64; ++s) {
    for (const X tiny :
         {X::FromBits(0, s), X::FromBits(0, X::kIntegerBit - s), X::FromBits(1, X::kIntegerBit + s)}) {
      for (const X factor : {X(0.5), X(0.25), X(0.75), X(2.0), X(3.0), X(1.5)}) directed.Binary(tiny, factor);
      directed.Unary(tiny);
    }
  }
  // Halves at every size, for rounding to integers, and the neighbours of 2^31 and 2^63.
  Operands operands(7);
  for (int bits = 0; bits <= 62; ++bits) {
    for (int i = 0; i < 8; ++i) {
      const std::uint64_t whole =
          bits == 0 ? 0 : (operands.Bits() >> (64 - bits)) | (std::uint64_t{1} << (bits - 1));
      const X half = X::FromWords(operands.Coin(), 0, 2 * whole + 1) * X(0.5);
      directed.Rounding(half);
      directed.Rounding(X::FromWords(false, 0, whole));
    }
  }
  for (const int edge : {31, 63}) {
    for (int step = -8; step <= 8; ++step) {
      for (const bool negative : {false, true}) {
        const X below = X::FromBits(static_cast<std::uint16_t>(kBias + edge - 1),
                                    ~std::uint64_t{0} - static_cast<std::uint64_t>(step + 8));
        const X above = X::FromBits(static_cast<std::uint16_t>(kBias + edge),
                                    X::kIntegerBit + static_cast<std::uint64_t>(step + 8));
        for (const X x : {negative ? -below : below, negative ? -above : above}) {
          directed.Rounding(x);
          directed.Binary(x, negative ? -Power(edge) : Power(edge));
        }
      }
    }
  }
  // Ties for a double: its 11 dropped bits exactly half, both parities, every range.
  for (int e = kBias - 1080; e <= kBias + 1030; e += 7) {
    for (const std::uint64_t fraction :
         {std::uint64_t{0x400}, std::uint64_t{0xc00}, std::uint64_t{0x401}, std::uint64_t{0x3ff}}) {
      directed.Narrowing(Encode(false, e, fraction));
      directed.Narrowing(Encode(true, e, (operands.Bits() & ~std::uint64_t{0xfff}) | fraction));
    }
  }
  // Integers of 65 to 127 bits exactly half-way between two extended values, and -2^127.
  directed.FromInt128(true, X::kIntegerBit, 0);
  for (int bits = 65; bits <= 127; ++bits) {
    for (const bool negative : {false, true}) {
      const int drop = bits - 64;  // low bits rounded off, the highest of them set
      for (const std::uint64_t low : {std::uint64_t{0}, std::uint64_t{1}}) {
        const std::uint64_t top = X::kIntegerBit | (operands.Bits() & ~std::uint64_t{1}) | low;
        // (top << drop) | (1 << (drop - 1)) as two words; drop is 1 to 63.
        directed.FromInt128(negative, top >> (64 - drop), (top << drop) | (std::uint64_t{1} << (drop - 1)));
      }
    }
  }
  directed.Finish();
}

TEST(SoftExtended, MapsEveryOneDecimalValueAsTheX87UnitDoes) {
  // -100,0 to 1 000,0 on both scales of every preset: the product, the difference, the row
  // and its range check, each step compared; and the chart's own MapToY, whatever form this
  // build gives it, against the unit's row.
  Comparison mapping("one-decimal values");
  long long rows = 0, rowDifferences = 0;
  for (int preset = FirstScaleMode; preset <= LastScaleMode; ++preset) {
    const ScaleParams p = *PresetParams(preset);
    for (const auto& [zeroY, scale] :
         {std::pair{p.TempZeroY, p.TempScale}, std::pair{p.PrecZeroY, p.PrecScale}}) {
      for (int tenths = -1000; tenths <= 10000; ++tenths) {
        const int whole = std::abs(tenths) / 10;
        const QString text = QStringLiteral("%1%2,%3")
                                 .arg(tenths < 0 ? QStringLiteral("-") : QString())
                                 .arg(whole)
                                 .arg(std::abs(tenths) % 10);
        const double value = ConvertCellText(text).value;
        mapping.FromDouble(value);
        mapping.FromDouble(scale);
        mapping.Binary(X(value), X(scale));
        const X product = X(value) * X(scale);
        mapping.Binary(X(zeroY), product);
        const X y = X(zeroY) - product;
        mapping.Rounding(y);
        mapping.Binary(Rint(y), Power(63));
        mapping.Binary(Rint(y), -Power(63));
        const long double native =
            std::rint(static_cast<long double>(zeroY) -
                      static_cast<long double>(value) * static_cast<long double>(scale));
        ++rows;
        if (MapToY(zeroY, value, scale) != std::llrint(native) && rowDifferences++ < 8) {
          ADD_FAILURE() << "preset " << preset << " " << text.toStdString() << ": row "
                        << *MapToY(zeroY, value, scale) << ", the unit's " << std::llrint(native);
        }
      }
    }
  }
  mapping.Finish();
  std::printf("[ one-decimal values ] %lld rows from MapToY, %lld differences\n", rows, rowDifferences);
  EXPECT_EQ(rowDifferences, 0);
}

#else

TEST(SoftExtended, NeedsAnX87UnitToCompareWith) { GTEST_SKIP() << "long double is not the x87 format here"; }

#endif

}  // namespace
}  // namespace tavorin
