#pragma once
#include <optional>
#include <string>

#include "content/art/ArtLibrary.h"
#include "content/art/DrawButton.h"
#include "content/art/DrawIcons.h"
#include "engine/core/Math.h"
#include "engine/core/Template.h"

namespace templates {

// What a page or window chooses for one of its buttons. Sizes and offsets are design pixels;
// offsets are from the button's centre with y downward.
struct ButtonSetup {
  std::string objectName = "Button";
  float width = 180, height = 64;  // a round button uses width as its diameter
  bool round = false;
  art::Rgba colour = art::kButtonGreen;
  float radius = -1;  // corner radius; < 0 gives a pill
  std::optional<art::Icon> icon;
  float iconSize = 40;
  engine::Vec2 iconOffset;
  std::optional<art::Icon> badge;  // a second, small picture ("Badge"): a price's gem
  float badgeSize = 24;
  engine::Vec2 badgeOffset;
  std::string caption;  // drawn with the bitmap font; empty for none
  int captionStyle = 0;
  float captionScale = 1;
  engine::Vec2 captionOffset;
  std::string sortingLayer = "Default";
  int sortingOrder = 0;  // the picture; icon and caption draw one above it
  // The GameButton's set-up.
  int Anim_type = 0;
  bool onceClick = false;
  bool ButtonWait = false;
  float ButtonWaitTime = 1;
  bool LookDraging = false;
  float PressAlpha = 0.95f;
};

// A button: the drawn picture on the object itself, a collider of the picture's size, a
// GameButton, and optionally an icon ("Icon") and a caption ("Caption") as children.
engine::Template ButtonTemplate(const art::ArtSet& art, const ButtonSetup& setup);
// The same with the process's art.
engine::Template ButtonTemplate(const ButtonSetup& setup);

}  // namespace templates
