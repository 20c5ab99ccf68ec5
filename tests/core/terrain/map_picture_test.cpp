#include <gtest/gtest.h>

#include <cstring>

#include "core/terrain/map_picture.h"

namespace korvalen {
namespace {

MapColor colourOf(int px, int py) {
  return static_cast<MapColor>(px * 1000 + py) & 0xFFFFFFu;
}

void stageAll(MapPicture& picture, int fromColumn, int toColumn) {
  for (int px = fromColumn; px < toColumn; ++px) {
    MapColor* column = picture.stageColumn(px);
    ASSERT_NE(column, nullptr);
    for (int py = 0; py < picture.height(); ++py)
      column[py] = colourOf(px, py);
  }
}

// Widths that end in a whole block, a partial block and a single column.
class StagedColumns : public ::testing::TestWithParam<int> {};

TEST_P(StagedColumns, ReachTheRowsAsOpaqueRgbxBytes) {
  MapPicture picture;
  picture.resize(GetParam(), 7);
  stageAll(picture, 0, GetParam());
  const std::uint8_t* bits = picture.bits();
  for (int py = 0; py < 7; ++py)
    for (int px = 0; px < GetParam(); ++px) {
      const std::uint8_t* p = bits + static_cast<std::size_t>(py) * picture.bytesPerLine() + px * 4;
      const MapColor c = colourOf(px, py);
      ASSERT_EQ(p[0], c & 0xFF);  // red first
      ASSERT_EQ(p[1], (c >> 8) & 0xFF);
      ASSERT_EQ(p[2], (c >> 16) & 0xFF);
      ASSERT_EQ(p[3], 0xFF);
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, StagedColumns, ::testing::Values(1, 16, 37, 48));

TEST(MapPicture, ReadsAndSingleWritesSeeStagedColumnsInOrder) {
  MapPicture picture;
  picture.resize(40, 5);
  stageAll(picture, 0, 3);
  EXPECT_EQ(picture.pixel(2, 4), colourOf(2, 4));  // a read completes the staged columns
  stageAll(picture, 3, 5);
  picture.setPixel(4, 1, 0x0000FF);  // a later single write wins over the staged column
  EXPECT_EQ(picture.pixel(4, 1), 0x0000FFu);
  EXPECT_EQ(picture.pixel(4, 2), colourOf(4, 2));
  stageAll(picture, 20, 21);  // another block: the first is written out before
  EXPECT_EQ(picture.pixel(3, 3), colourOf(3, 3));
  EXPECT_EQ(picture.pixel(20, 3), colourOf(20, 3));
}

TEST(MapPicture, OutsideThePictureNothingIsDrawnAndBlackIsRead) {
  MapPicture picture;
  picture.resize(3, 2);
  picture.setPixel(-1, 0, 0x123456);
  picture.setPixel(3, 0, 0x123456);
  picture.setPixel(0, 2, 0x123456);
  EXPECT_EQ(picture.stageColumn(3), nullptr);
  EXPECT_EQ(picture.pixel(-1, 0), 0u);
  EXPECT_EQ(picture.pixel(0, -1), 0u);
}

}  // namespace
}  // namespace korvalen
