/*
 * Publishes an empty method table, the root that subclasses chain to.
 */
#include "display/BaseSprite.h"

const engine::MethodTable& BaseSprite::Methods() {
  static const engine::MethodTable table = engine::MethodTable::Of<BaseSprite>(nullptr, {});
  return table;
}
