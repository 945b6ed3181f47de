// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>

#include <optional>

namespace tavorin {

// How hard zlib works on the PNG's rows. Level 1 measured fastest on the chart at scales 1
// and 4 (bench/chart_bench.cpp, BM_EncodeTwoColourPng) and within 1 % of level 3's size at
// scale 1; zlib's run-length strategy and the Up row filter made larger files and were no
// faster.
struct TwoColourPngOptions {
  int zlibLevel = 1;
};

// A picture of one or two opaque colours as a 1-bit palette image: decodes to exactly the
// pixels of `image`, with its dots per metre as the recorded resolution. The first pixel's
// colour is palette entry 0. Nothing for a null image, one that is not 32-bit, or one with
// a third colour or a pixel that is not opaque: such a picture needs a full-colour writer.
std::optional<QByteArray> EncodeTwoColourPng(const QImage& image, const TwoColourPngOptions& options = {});
std::optional<QByteArray> EncodeTwoColourBmp(const QImage& image);

}  // namespace tavorin
