#pragma once
#include <cstdint>

#include "board/framebuffer.h"

namespace drivers {

// The VideoCore property messages the kernel sends, and how their answers are
// read. Pure functions over the 40-word message buffer, so the display rules can
// be checked without a firmware.
constexpr int kMailboxWords = 40;

void mailbox_fb_request(uint32_t* words);
void mailbox_edid_request(uint32_t* words);
void mailbox_arm_memory_request(uint32_t* words);

struct FbAnswer {
    uint32_t buffer_address;
    uint32_t buffer_size;
    uint32_t pitch;
    uint32_t phys_width, phys_height;
    uint32_t virt_width, virt_height;
};
FbAnswer mailbox_fb_answer(const uint32_t* words);

// Fills a 129-byte EDID record (byte 0: 1 when block 0 was read and looks valid,
// bytes 1..128: the block) from an answered EDID message; false when unusable.
bool mailbox_edid_answer(const uint32_t* words, uint8_t* record);

struct ArmMemory {
    uint32_t base;
    uint32_t size;
};
ArmMemory mailbox_arm_memory_answer(const uint32_t* words);

// The 12 modes a Pi 5 matches its buffer size against, in order of preference.
struct DisplayMode {
    uint32_t width, height;
};
extern const DisplayMode DISPLAY_MODES[12];

// The display record for a framebuffer answer. `edid` is the 129-byte record, used
// only on the Pi 5 (which does not trust the pitch answer); nullptr means no EDID.
board::FramebufferInfo framebuffer_from_answer(const FbAnswer& answer, bool pi5, const uint8_t* edid);

}  // namespace drivers
