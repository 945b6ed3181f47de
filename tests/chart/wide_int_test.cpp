// SPDX-License-Identifier: GPL-3.0-or-later
// The portable 128-bit integer against the compiler's own, where there is one.

#include "chart/wide_int.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <random>
#include <type_traits>

namespace tavorin {
namespace {

#ifdef TAVORIN_PORTABLE_INT128
// A forced build must really run the portable form.
static_assert(std::is_same_v<Wide, Int128>);
#endif

#ifdef __SIZEOF_INT128__

// Runs 300000 rounds of random operands and checks each portable operation against the native
// 128-bit type, bit for bit.
TEST(PortableInt128, MatchesTheCompilersOwn) {
  // __extension__ keeps pedantic builds from warning about the non-standard type.
  __extension__ using S = __int128;
  __extension__ using U = unsigned __int128;
  // Compares an Int128 through its bit pattern, as high and low words of UInt128.
  const auto same = [](Int128 portable, S native) {
    const auto u = static_cast<U>(native);
    const UInt128 bits(portable);
    return bits.Hi() == static_cast<std::uint64_t>(u >> 64) && bits.Lo() == static_cast<std::uint64_t>(u);
  };
  const auto sameU = [](UInt128 portable, U native) {
    return portable.Hi() == static_cast<std::uint64_t>(native >> 64) &&
           portable.Lo() == static_cast<std::uint64_t>(native);
  };
  // A fixed seed makes every run use the same operands, so failures repeat.
  std::mt19937_64 random(128);
  // Words of every length, so that quotients of every size occur.
  const auto word = [&] { return random() >> (random() % 64); };
  long long operations = 0, differences = 0;
  const auto check = [&](bool ok, const char* op, U a, U b) {
    ++operations;
    // Every difference is counted, but only the first eight are reported in detail.
    if (!ok && differences++ < 8) {
      ADD_FAILURE() << op << " of " << static_cast<std::uint64_t>(a >> 64) << ":"
                    << static_cast<std::uint64_t>(a) << " and " << static_cast<std::uint64_t>(b >> 64) << ":"
                    << static_cast<std::uint64_t>(b);
    }
  };
  for (int i = 0; i < 300'000; ++i) {
    // Bit 0 and bit 1 decide whether each operand gets a high word. This mixes 64-bit and full
    // 128-bit dividends and divisors.
    const int kind = static_cast<int>(random() % 4);
    const U ua = (static_cast<U>(kind & 1 ? word() : 0) << 64) | word();
    U ub = (static_cast<U>(kind & 2 ? word() : 0) << 64) | word();
    // A zero divisor would make the native / and % undefined.
    if (ub == 0) ub = 1;
    const UInt128 pa =
        UInt128::FromWords(static_cast<std::uint64_t>(ua >> 64), static_cast<std::uint64_t>(ua));
    const UInt128 pb =
        UInt128::FromWords(static_cast<std::uint64_t>(ub >> 64), static_cast<std::uint64_t>(ub));
    // Kept below 128, since shifting a 128-bit value by 128 or more is undefined natively.
    const int shift = static_cast<int>(random() % 128);
    check(sameU(pa + pb, ua + ub), "+", ua, ub);
    check(sameU(pa - pb, ua - ub), "-", ua, ub);
    check(sameU(pa * pb, ua * ub), "*", ua, ub);
    check(sameU(pa / pb, ua / ub), "/", ua, ub);
    check(sameU(pa % pb, ua % ub), "%", ua, ub);
    check(sameU(pa << shift, ua << shift) && sameU(pa >> shift, ua >> shift), "shifts", ua, ub);
    check((pa < pb) == (ua < ub) && (pa == pb) == (ua == ub), "compare", ua, ub);
    // The same bits as signed numbers.
    const S sa = static_cast<S>(random() % 2 ? ua : -ua), sb = static_cast<S>(random() % 2 ? ub : -ub);
    const Int128 qa(UInt128::FromWords(static_cast<std::uint64_t>(static_cast<U>(sa) >> 64),
                                       static_cast<std::uint64_t>(sa)));
    const Int128 qb(UInt128::FromWords(static_cast<std::uint64_t>(static_cast<U>(sb) >> 64),
                                       static_cast<std::uint64_t>(sb)));
    // The reference wraps as the portable form does: in unsigned arithmetic, no signed overflow.
    check(same(qa * qb, static_cast<S>(static_cast<U>(sa) * static_cast<U>(sb))) &&
              same(-qa, static_cast<S>(-static_cast<U>(sa))),
          "signed *", ua, ub);
    // The minimum divided by -1 overflows and is undefined natively, so this one pair is skipped.
    if (!(sa == std::numeric_limits<S>::min() && sb == -1)) {
      check(same(qa / qb, sa / sb) && same(qa % qb, sa % sb), "signed / and %", ua, ub);
    }
    check(same(qa >> shift, sa >> shift), "signed >>", ua, ub);
    check((qa < qb) == (sa < sb) && (qa <= qb) == (sa <= sb) && (qa > qb) == (sa > sb), "signed compare", ua,
          ub);
    // Narrowing must keep the low bits, just as the native conversions do.
    check(static_cast<std::int64_t>(qa) == static_cast<std::int64_t>(sa) &&
              static_cast<int>(qa) == static_cast<int>(sa) && static_cast<bool>(qa) == static_cast<bool>(sa),
          "narrowing", ua, ub);
    const auto small = static_cast<std::int64_t>(random());
    // UInt128 of a negative int64 must sign-extend, just as the native cast to unsigned __int128
    // does.
    check(same(Int128(small), S{small}) && sameU(UInt128(small), static_cast<U>(small)), "widening", ua, ub);
  }
  // The totals are printed even on success, to show how much was checked.
  std::printf("[ int128 ] %lld operations, %lld differences\n", operations, differences);
  EXPECT_EQ(differences, 0);
}

#endif

}  // namespace
}  // namespace tavorin
