#include <gtest/gtest.h>

#include "content/art/PictureBook.h"

namespace {

// These tests look at what our drawing and synthesis code makes, never at the baked copies that
// the build leaves next to the test program.
class DrawingEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { art::PictureBook::UseDrawing(); }
};

const ::testing::Environment* const kDrawing =
    ::testing::AddGlobalTestEnvironment(new DrawingEnvironment);

}  // namespace
