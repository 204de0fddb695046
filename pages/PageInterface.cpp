#include "pages/PageInterface.h"

PageInterface::PageInterface() : PageName("PageInterface") {}

void PageInterface::OnInit(engine::Ref<engine::Component> game, int PAGE_INDEX) {
  Control = game;
  this->PAGE_INDEX = PAGE_INDEX;
}

void PageInterface::Dispose() {
  Control.reset();
  AdapteInterface::Dispose();
}
