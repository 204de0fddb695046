#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

// A phone screen in pixels, and whether the feedback buttons show (in-app ads on).
struct Shape {
  int width, height;
  int InAdShow;
};

inline std::string ShapeName(const testing::TestParamInfo<Shape>& info) {
  return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) + "_ads" +
         std::to_string(info.param.InAdShow);
}

// The shapes the game fits (as tall as the design, a 3:4 tablet, a tall phone), with and without
// the feedback buttons.
inline const std::vector<Shape> kPhoneShapes = {{480, 800, 0},  {480, 800, 1},   {768, 1024, 0},
                                                {768, 1024, 1}, {1080, 2340, 0}, {1080, 2340, 1}};
