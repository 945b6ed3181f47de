// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/window_caption.h"

#include <gtest/gtest.h>

namespace tavorin {
namespace {

TEST(WindowCaption, NamesTheFileWithoutItsExtension) {
  // Each pair is a path and the caption it gives. Only the last extension goes, so "dva.pika.tvr"
  // keeps "dva.pika". A lone ".tvr" leaves an empty name, and a dot in a folder's name changes
  // nothing. Every named caption ends in a blank, and an empty path gives "Tavorin" alone.
  const std::pair<const char*, const char*> cases[] = {
      {"", "Tavorin"},
      {"/home/ana/Ljubljana.tvr", "Tavorin - Ljubljana "},
      {"Ljubljana.tvr", "Tavorin - Ljubljana "},
      {"/tmp/brez", "Tavorin - brez "},
      {"/tmp/dva.pika.tvr", "Tavorin - dva.pika "},
      {"/tmp/.tvr", "Tavorin -  "},
      {"/tmp/mapa.d/ime", "Tavorin - ime "},
#ifdef Q_OS_WIN
      {"C:\\podatki\\Ljubljana.tvr", "Tavorin - Ljubljana "},
      {"C:Ljubljana.tvr", "Tavorin - Ljubljana "},
#endif
  };
  for (const auto& [path, caption] : cases) {
    EXPECT_EQ(WindowCaption(QString::fromUtf8(path)), QString::fromUtf8(caption)) << path;
  }
}

}  // namespace
}  // namespace tavorin
