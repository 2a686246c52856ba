/*
 * Builds the property messages and turns their answers into plain records, without touching
 * hardware. Each request builder lays out the words at fixed positions, and the matching answer
 * function reads those same positions after the firmware has filled them in, so the two must
 * change together. framebuffer_from_answer then settles size, depth and pitch, with separate rules
 * for the Pi 5.
 */
#include "drivers/mailbox_messages.h"

#include <cstring>

using namespace board;

namespace drivers {

const DisplayMode DISPLAY_MODES[12] = {
    {1920, 1080}, {1280, 720}, {3840, 2160}, {2560, 1440}, {1920, 1200}, {1600, 900},
    {1680, 1050}, {1440, 900}, {1366, 768}, {1280, 1024}, {1024, 768}, {800, 600},
};

namespace {
void put(uint32_t* words, const uint32_t* list, int n) {
    // The whole buffer is cleared first, so nothing of an earlier answer survives behind a shorter
    // message.
    memset(words, 0, kMailboxWords * 4);
    memcpy(words, list, static_cast<size_t>(n) * 4);
}

// Width and height of the first detailed timing descriptor, or false when the
// record is unread or the size is too small to be a real display.
bool edid_size(const uint8_t* edid, uint32_t& w, uint32_t& h) {
    if (!edid || edid[0] != 1) return false;
    const uint8_t* e = edid + 1;
    // The low 8 bits are in one byte and the high 4 in the top half of another: 0x80 and 0x70 give
    // 128 + 256 * 7 = 1920.
    w = e[56] + 256u * (e[58] >> 4);
    h = e[59] + 256u * (e[61] >> 4);
    return w >= 320 && h >= 240;
}

bool mode_of_pixels(uint64_t pixels, uint32_t& w, uint32_t& h) {
    for (const DisplayMode& m : DISPLAY_MODES) {
        if (uint64_t{m.width} * m.height == pixels) {
            w = m.width;
            h = m.height;
            return true;
        }
    }
    return false;
}
}  // namespace

void mailbox_fb_request(uint32_t* words) {
    static const uint32_t msg[] = {
        160, 0,
        0x48003, 8, 8, 1280, 720,  // physical size
        0x48004, 8, 8, 1280, 720,  // virtual size
        0x48005, 4, 4, 32,         // depth
        0x48006, 4, 4, 0,          // pixel order
        0x40001, 8, 8, 16, 0,      // allocate, alignment 16
        0x40008, 4, 4, 0,          // pitch
        0x40003, 8, 0, 0, 0,       // physical size
        0x40004, 8, 0, 0, 0,       // virtual size
        0,
    };
    static_assert(sizeof msg == 160);
    put(words, msg, 40);
}

FbAnswer mailbox_fb_answer(const uint32_t* w) {
    // Words 23 and 24 are the allocate answer, 28 the pitch, 32 and 33 the physical size, 37 and
    // 38 the virtual size. Adding or resizing a tag in the request shifts them.
    return FbAnswer{w[23], w[24], w[28], w[32], w[33], w[37], w[38]};
}

void mailbox_edid_request(uint32_t* words) {
    static const uint32_t msg[] = {160, 0, 0x30020, 136, 4, 0};
    put(words, msg, 6);  // the 33 answer words and the end tag stay zero
}

bool mailbox_edid_answer(const uint32_t* words, uint8_t* record) {
    uint8_t block[128];
    memcpy(block, words + 7, 128);
    // Word 6 is the status of the EDID answer, 0 for success; the block starts at word 7.
    if (words[6] != 0 || block[0] != 0x00 || block[1] != 0xFF || block[7] != 0x00) {
        record[0] = 0;
        return false;
    }
    memcpy(record + 1, block, 128);
    record[0] = 1;
    return true;
}

void mailbox_arm_memory_request(uint32_t* words) {
    static const uint32_t msg[] = {32, 0, 0x10005, 8, 0, 0, 0, 0};
    put(words, msg, 8);
}

ArmMemory mailbox_arm_memory_answer(const uint32_t* words) { return ArmMemory{words[5], words[6]}; }

FramebufferInfo framebuffer_from_answer(const FbAnswer& a, bool pi5, const uint8_t* edid) {
    FramebufferInfo fb{};
    fb.width = a.virt_width ? a.virt_width : a.phys_width ? a.phys_width : 1280;
    fb.height = a.phys_height ? a.phys_height : a.virt_height ? a.virt_height : 720;
    // Clears the top two bits, turning a VideoCore bus address into an ARM one: 0xFE000000 becomes
    // 0x3E000000.
    fb.address = a.buffer_address & 0x3FFFFFFFu;
    uint32_t bytes = 4;
    if (!pi5) {
        // The width cannot be 0 here because of the 1280 fallback. A pitch of 7680 at width 1920
        // gives k = 4, so 32 bits per pixel.
        uint32_t k = a.pitch / fb.width;
        if (k >= 2 && k <= 4) {
            fb.bpp = static_cast<uint8_t>(8 * k);
            fb.pitch = a.pitch;
        } else {
            fb.bpp = 32;
            fb.pitch = 4 * fb.width;
        }
    } else {
        uint64_t s = a.buffer_size;
        uint32_t ew = 0, eh = 0, w = 0, h = 0;
        bool edid_ok = edid_size(edid, ew, eh);
        // The size is found from the buffer size, trying 4 bytes per pixel before 2, and the EDID
        // before the table. 8294400 bytes / 4 is 2073600 pixels, which is 1920 x 1080.
        if (edid_ok && s / 4 == uint64_t{ew} * eh) {
            w = ew, h = eh, bytes = 4;
        } else if (mode_of_pixels(s / 4, w, h)) {
            bytes = 4;
        } else if (edid_ok && s / 2 == uint64_t{ew} * eh) {
            w = ew, h = eh, bytes = 2;
        } else if (mode_of_pixels(s / 2, w, h)) {
            bytes = 2;
        } else {
            w = fb.width, h = fb.height, bytes = 2;
            // Never draw past the buffer the firmware gave: keep only the rows it holds.
            uint64_t rows = s / (uint64_t{w} * 2);
            // For example, 1280000 bytes at 1280 x 720 hold 1280000 / 2560 = 500 rows, so the
            // height drops to 500.
            if (rows < h) h = static_cast<uint32_t>(rows);
        }
        fb.width = w;
        fb.height = h;
        fb.bpp = static_cast<uint8_t>(8 * bytes);
        fb.pitch = w * bytes;
    }
    fb.margin_x = fb.width / 48;
    fb.margin_y = fb.height / 48;
    fb.present = true;
    return fb;
}

}  // namespace drivers
