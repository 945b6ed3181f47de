// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace tavorin {

// The monthly figures the climate key is decided on; all twelve months present.
struct ClimateMeasures {
  double Tann = 0, Tmax = 0, Tmin = 0;  // °C: annual mean, warmest and coldest month
  int warmMonths = 0;                   // months at 10 °C or more
  double Pann = 0, Pmin = 0;            // mm: annual total, driest month
  double Psmin = 0, Psmax = 0;          // driest and wettest month of the summer half-year
  double Pwmin = 0, Pwmax = 0;          // of the winter half-year
  double Psummer = 0, Pwinter = 0;      // the half-years' totals
  // The dryness threshold in mm/10: rain that falls in the warm half evaporates more.
  constexpr double Pth() const {
    if (3 * Pwinter >= 2 * Pann) return 2 * Tann;
    if (3 * Psummer >= 2 * Pann) return 2 * Tann + 28;
    return 2 * Tann + 14;
  }
};

enum class KeyStep { Group, Second, Third };

// One line of the key: within its step, and among the rules of the groups it refines, the
// first whose condition holds gives its letter.
struct KeyRule {
  KeyStep step;
  char letter;
  std::string_view groups;  // the main letters it refines (for a group: itself)
  bool (*holds)(const ClimateMeasures&);
  std::string_view meaning;    // Slovenian, UTF-8
  std::string_view condition;  // the rule as written in the key
};

// Köppen–Geiger after Kottek et al. (2006), with -3 °C between C and D. E is decided before B.
inline constexpr KeyRule kClimateKey[] = {
    {KeyStep::Group, 'E', "E", [](const ClimateMeasures& m) { return m.Tmax < 10; }, "polarno podnebje",
     "Tmax < 10"},
    {KeyStep::Group, 'B', "B", [](const ClimateMeasures& m) { return m.Pann < 10 * m.Pth(); },
     "suho podnebje", "Pann < 10 Pth"},
    {KeyStep::Group, 'A', "A", [](const ClimateMeasures& m) { return m.Tmin >= 18; }, "tropsko podnebje",
     "Tmin >= 18"},
    {KeyStep::Group, 'C', "C", [](const ClimateMeasures& m) { return m.Tmin > -3; }, "zmerno toplo podnebje",
     "-3 < Tmin < 18"},
    {KeyStep::Group, 'D', "D", [](const ClimateMeasures&) { return true; }, "snežno podnebje", "Tmin <= -3"},

    {KeyStep::Second, 'F', "E", [](const ClimateMeasures& m) { return m.Tmax < 0; }, "večni mraz",
     "Tmax < 0"},
    {KeyStep::Second, 'T', "E", [](const ClimateMeasures&) { return true; }, "tundra", "0 <= Tmax < 10"},
    {KeyStep::Second, 'W', "B", [](const ClimateMeasures& m) { return m.Pann < 5 * m.Pth(); }, "puščava",
     "Pann < 5 Pth"},
    {KeyStep::Second, 'S', "B", [](const ClimateMeasures&) { return true; }, "stepa", "Pann >= 5 Pth"},
    {KeyStep::Second, 'f', "A", [](const ClimateMeasures& m) { return m.Pmin >= 60; }, "vlažno vse leto",
     "Pmin >= 60"},
    {KeyStep::Second, 'm', "A", [](const ClimateMeasures& m) { return m.Pann >= 25 * (100 - m.Pmin); },
     "monsunsko", "Pann >= 25 (100 - Pmin)"},
    // Dry months in both halves: the drier half names the dry season (Psmin < Pwmin for s).
    {KeyStep::Second, 's', "A", [](const ClimateMeasures& m) { return m.Psmin < 60 && m.Psmin < m.Pwmin; },
     "suho poletje", "Psmin < 60, Psmin < Pwmin"},
    {KeyStep::Second, 'w', "A", [](const ClimateMeasures&) { return true; }, "suha zima",
     "Pwmin < 60, Pwmin <= Psmin"},
    {KeyStep::Second, 's', "CD",
     [](const ClimateMeasures& m) { return m.Psmin < m.Pwmin && m.Pwmax > 3 * m.Psmin && m.Psmin < 40; },
     "suho poletje", "Psmin < Pwmin, Pwmax > 3 Psmin, Psmin < 40"},
    {KeyStep::Second, 'w', "CD",
     [](const ClimateMeasures& m) { return m.Pwmin < m.Psmin && m.Psmax > 10 * m.Pwmin; }, "suha zima",
     "Pwmin < Psmin, Psmax > 10 Pwmin"},
    {KeyStep::Second, 'f', "CD", [](const ClimateMeasures&) { return true; }, "vlažno vse leto",
     "ne s in ne w"},
    {KeyStep::Third, 'h', "B", [](const ClimateMeasures& m) { return m.Tann >= 18; }, "vroče", "Tann >= 18"},
    {KeyStep::Third, 'k', "B", [](const ClimateMeasures&) { return true; }, "hladno", "Tann < 18"},
    {KeyStep::Third, 'a', "CD", [](const ClimateMeasures& m) { return m.Tmax >= 22; }, "vroče poletje",
     "Tmax >= 22"},
    {KeyStep::Third, 'b', "CD", [](const ClimateMeasures& m) { return m.warmMonths >= 4; }, "toplo poletje",
     "ne a, vsaj 4 meseci >= 10"},
    {KeyStep::Third, 'c', "CD", [](const ClimateMeasures& m) { return m.Tmin > -38; }, "hladno poletje",
     "ne b, Tmin > -38"},
    {KeyStep::Third, 'd', "CD", [](const ClimateMeasures&) { return true; }, "zelo mrzla zima",
     "ne b, Tmin <= -38"},
};

}  // namespace tavorin
