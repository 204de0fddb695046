/*
 * Puts the "New Record" caption on recordTxt through the shared label helper.
 */
#include "windows/newRecord.h"

#include "windows/WindowsBase.h"

void newRecord::init() {
  WindowsBase::AddLabel(UFont_link, recordTxt.get(), 0, "New Record", "wintop", 2);
}
