// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

namespace tavorin {

// How degrees and millimetres map to rows of the chart image.
struct ScaleParams {
  int TempZeroY = 220;     // row of 0 °C
  int PrecZeroY = 220;     // row of 0 mm, where the bars start
  double TempScale = 5.0;  // pixels per degree
  double PrecScale = 1.0;  // pixels per millimetre

  friend bool operator==(const ScaleParams&, const ScaleParams&) = default;
};

inline constexpr int FirstScaleMode = 1;
inline constexpr int LastScaleMode = 3;
inline constexpr int StartScaleMode = 1;

// The preset's parameters, or nothing for a number that names no preset.
std::optional<ScaleParams> PresetParams(int scaleMode);

// Sets `params` from the preset `scaleMode` names; any other number keeps them.
// Returns whether a preset was applied.
bool ApplyScaleMode(int scaleMode, ScaleParams& params);

// The preset whose parameters these are. Parameters only ever come from a preset, so the
// checked preset can be derived from them instead of being kept beside them.
std::optional<int> PresetOf(const ScaleParams& params);

}  // namespace tavorin
