#pragma once
// Inside the platformer mode: list items as numbers (the breakout mode's helpers).
#include "modes/breakout/rt_brick_lists.h"

namespace modes::story {

using brick::item;
using brick::push;
using brick::set;
using brick::JoinedKey;
using brick::text_list;

}  // namespace modes::story
