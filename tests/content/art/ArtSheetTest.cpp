/*
 * Builds the art and writes a contact sheet to a fixed path under /tmp, skipping unless an
 * environment variable asks for it.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "content/art/ArtLibrary.h"
#include "content/art/ContactSheet.h"

namespace {

TEST(ArtSheet, WritesContactSheetWhenAsked) {
  if (!std::getenv("PAIRLINK_ART_SHEET")) GTEST_SKIP() << "set PAIRLINK_ART_SHEET to write it";
  auto art = art::BuildArt();
  std::printf("art built in %.1f ms\n", art->buildSeconds * 1000);
  ASSERT_TRUE(art::WriteContactSheet(*art, "/tmp/art_sheet.png"));
}

}  // namespace
