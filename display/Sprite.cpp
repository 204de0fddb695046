/*
 * Supplies the empty root method table, which has no parent and is built on first use.
 */
#include "display/Sprite.h"

const engine::MethodTable& Sprite::Methods() {
  static const engine::MethodTable table = engine::MethodTable::Of<Sprite>(nullptr, {});
  return table;
}
