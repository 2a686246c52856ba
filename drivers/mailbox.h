#pragma once
#include <cstdint>

namespace drivers {

// The VideoCore property mailbox (channel 8). One 64-byte-aligned message buffer of
// 40 words is shared by every call; fill it with the builders of mailbox_messages.h.
extern uint32_t mailbox_buffer[40];

// Exchanges mailbox_buffer with the firmware; true when it answered with success.
bool mailbox_call();
// Reads EDID block 0 into a 129-byte record (byte 0 = 1 when read and valid).
void mailbox_get_edid(uint8_t* record);

}  // namespace drivers
