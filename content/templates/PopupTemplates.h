#pragma once
#include "content/art/ArtLibrary.h"
#include "engine/core/Template.h"

namespace templates {

// The loader of one picture or text (UHttp).
engine::Template UHttp_link();
// The cross-promotion banner (FlowAds): the picture with its touch button inside it.
engine::Template FlowAds_link();
// The popup window (Popup) with its five row templates, their backgrounds and captions.
engine::Template PopUp_link(const art::ArtSet& art);
engine::Template PopUp_link();

}  // namespace templates
