/*
 * Builds the method table once, on first use, with SoundBase's table as parent and no entries
 * added.
 */
#include "sound/MusicManage.h"

const engine::MethodTable& MusicManage::Methods() {
  static const engine::MethodTable table =
      engine::MethodTable::Of<MusicManage>(&SoundBase::Methods(), {});
  return table;
}
