#pragma once
#include <string>

// One row of a popup: 0 title, 1 message, 2 wide button, 3 bottom button, 4 web picture; any
// other type makes no row. title_id picks the caption from the row template's pictures.
struct poppara {
  int type = 0;
  int title_id = 0;
  std::string ButtonName;
  std::string imageurl;  // not used
};
