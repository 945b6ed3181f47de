// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/scale.h"

#include <array>

namespace tavorin {

namespace {

constexpr std::array<ScaleParams, 3> kPresets{{
    {220, 220, 5.0, 1.0},  // Slovenia, normal: 10 °C and 50 mm take 50 px
    {195, 195, 2.5, 0.5},  // Slovenia, extreme: the bottom line is -10 °C
    {100, 220, 2.0, 0.2},  // world, extreme: 0 °C level with 600 mm
}};

static_assert(kPresets[StartScaleMode - FirstScaleMode] == ScaleParams{},
              "the start parameters are those of the start preset");

}  // namespace

std::optional<ScaleParams> PresetParams(int scaleMode) {
  if (scaleMode < FirstScaleMode || scaleMode > LastScaleMode) return std::nullopt;
  return kPresets[static_cast<std::size_t>(scaleMode - FirstScaleMode)];
}

bool ApplyScaleMode(int scaleMode, ScaleParams& params) {
  const auto preset = PresetParams(scaleMode);
  if (!preset) return false;
  params = *preset;
  return true;
}

std::optional<int> PresetOf(const ScaleParams& params) {
  for (std::size_t i = 0; i < kPresets.size(); ++i) {
    if (kPresets[i] == params) return FirstScaleMode + static_cast<int>(i);
  }
  return std::nullopt;
}

}  // namespace tavorin
