/*
 * Paints the parts of the countdown bar: two fills that differ only in colour, a frame with its
 * dark track, and a red warning light. The frame and the light share one canvas size and take the
 * track's outline from the same helper, so they line up when drawn at the same place. The fills
 * have a canvas of their own, cut to the bar's length and height.
 */
#include "content/art/DrawTimerBar.h"

#include <string>
#include <vector>

#include "content/art/ArtScale.h"
#include "content/art/Fill.h"
#include "content/art/PictureBook.h"

namespace art {
namespace {

// A glossy fill from the given colour stops, top to bottom.
std::shared_ptr<engine::Texture> DrawFill(const std::vector<Rgba>& stops, const std::string& name) {
  float w = Px(kTimerBarLength), h = Px(kTimerBarHeight);
  Canvas canvas(static_cast<int>(w), static_cast<int>(h));
  // The capsule touches all four canvas edges, so the sprite's left edge is the bar's left end and
  // a pivot there needs no offset.
  Shape bar = Shape::RoundRect(0, 0, w, h, h / 2);
  Fill(canvas, bar, VerticalStops(0, h, stops));
  Fill(canvas, Shape::RoundRect(h * 0.3f, h * 0.1f, w - h * 0.6f, h * 0.38f, h * 0.19f),
       VerticalGradient(0, Rgba{1, 1, 1, 0.6f}, h * 0.5f, Rgba{1, 1, 1, 0.1f}));
  // Light 0 skips the bright pass, since the gloss strip already lights the top.
  Bevel(canvas, bar, Px(1.5f), 0, 0.2f);
  return canvas.ToTexture(name);
}

// The dark track inside the frame, on a frame-sized canvas.
Shape Track() {
  // The track is 3 design pixels larger than the fill on each side: inset 8 - 3 = 5, height 20 + 6
  // = 26, width 475 - 10 = 465. The fill from 8 to 467 thus lies inside a track from 5 to 470.
  float h = Px(kTimerFrameHeight), w = Px(kTimerFrameWidth);
  float inset = Px(kTimerFrameInset) - Px(3);
  float trackH = Px(kTimerBarHeight) + Px(6);
  return Shape::RoundRect(inset, (h - trackH) / 2, w - 2 * inset, trackH, trackH / 2);
}

std::shared_ptr<engine::Texture> DrawTimerBarFrame() {
  float w = Px(kTimerFrameWidth), h = Px(kTimerFrameHeight);
  Canvas canvas(static_cast<int>(w), static_cast<int>(h));
  // Must equal the height in Track(), as the track's gradient below starts and ends at its edges.
  float trackH = Px(kTimerBarHeight) + Px(6);
  Shape frame = Shape::RoundRect(Px(1), Px(1), w - Px(2), h - Px(3), (h - Px(3)) / 2);
  Shape track = Track();
  Shadow(canvas, frame, 0, Px(1.5f), Px(2), 0.35f);
  Fill(canvas, frame, VerticalGradient(0, Hex(0xFFE7B0), h, Hex(0xB86E2E)));
  Stroke(canvas, frame, Hex(0x6B3410), Px(1.2f));
  Fill(canvas, track,
       VerticalGradient((h - trackH) / 2, Hex(0x3A1E0C), (h + trackH) / 2, Hex(0x6A3A1A)));
  Bevel(canvas, track, Px(2), 0, 0.45f);
  return canvas.ToTexture("TimerBarFrame");
}

std::shared_ptr<engine::Texture> DrawTimerBarWarnGlow() {
  Canvas canvas(static_cast<int>(Px(kTimerFrameWidth)), static_cast<int>(Px(kTimerFrameHeight)));
  Shape track = Track();
  // A ring 2.5 design pixels wide along the inside of the track's edge. Its hollow counts as
  // outside, so the glow fades inward as well as outward and leaves the middle of the track clear.
  Shape rim = track.Minus(track.Grown(-Px(2.5f)));
  Glow(canvas, rim, Hex(0xFF3B1F, 0.8f), Px(5));
  Fill(canvas, rim, Hex(0xFF4A2A));
  return canvas.ToTexture("TimerBarWarnGlow");
}

}  // namespace

std::shared_ptr<engine::Texture> MakeTimerBarFill() {
  return PictureBook::Get("timer bar fill", [] {
    return DrawFill({Hex(0xC8FF7A), Hex(0x6CD334), Hex(0x3E9E1C)}, "TimerBarFill");
  });
}

std::shared_ptr<engine::Texture> MakeTimerBarFrame() {
  return PictureBook::Get("timer bar frame", [] { return DrawTimerBarFrame(); });
}

std::shared_ptr<engine::Texture> MakeTimerBarWarnFill() {
  return PictureBook::Get("timer bar warn fill", [] {
    return DrawFill({Hex(0xFFB07A), Hex(0xF0452A), Hex(0xB01E12)}, "TimerBarWarnFill");
  });
}

std::shared_ptr<engine::Texture> MakeTimerBarWarnGlow() {
  return PictureBook::Get("timer bar warn glow", [] { return DrawTimerBarWarnGlow(); });
}

}  // namespace art
