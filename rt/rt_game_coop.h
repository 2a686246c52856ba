#pragma once
// Co-op: each side sends its player's position and facing every frame as
// "P|x|y|z|ry" and moves an actor tagged "peer" to what the partner sent; other
// messages go to the scripts' "net" hooks. Everything waits on net_on (on from 0.5);
// the transport is the platform's plat_net_send and plat_net_recv.
#include "rt/value.h"

namespace rt {

// Hosting and joining open no connection on this system: both give 0.
double net_host_game(double port);
double net_join_game(const Value& ip, double port);
// This frame's state message; 0 when nothing was sent, else what plat_net_send gives.
Value net_send_state();
// The per-frame step: the state message, then up to 32 received messages. Gives 0.
double net_poll();

}  // namespace rt
