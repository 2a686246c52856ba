/*
 * Checks how requests to the firmware are laid out and how its answers become a framebuffer
 * description, with no mailbox involved. The driver builds a request in a word array, answer_tag
 * writes the firmware's values into that same array, and the driver then reads it back. run()
 * makes this round trip for the framebuffer tests. A field left at zero in Firmware stands for
 * something the firmware did not answer, which is how the fallbacks are reached.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>

#include "drivers/mailbox_messages.h"

using namespace board;
using namespace drivers;

namespace {

// A stand-in firmware: finds a tag in a request and writes its answer values after
// the tag's size and request words, as the VideoCore does.
void answer_tag(uint32_t* w, uint32_t tag, std::initializer_list<uint32_t> values) {
    // Tags start at word 2, after the message's size and code. Each has three header words (tag,
    // value size in bytes, request code) and then its values, so one with 8 bytes of values at
    // word 2 puts the next at word 7. A zero tag ends the list.
    for (int i = 2; i < kMailboxWords && w[i] != 0; i += 3 + static_cast<int>(w[i + 1] / 4)) {
        if (w[i] != tag) continue;
        // More values than the tag has room for would overwrite the next tag. A failed ASSERT
        // returns at once, which is allowed because this function returns void.
        ASSERT_LE(values.size() * 4, w[i + 1]) << std::hex << tag;
        // Bit 31 marks the tag as answered; the bits below it hold the answer's length in bytes.
        w[i + 2] = 0x80000000u | static_cast<uint32_t>(values.size() * 4);
        int j = i + 3;
        for (uint32_t v : values) w[j++] = v;
        return;
    }
    FAIL() << "tag not in request: " << std::hex << tag;
}

struct Firmware {
    uint32_t address = 0xC0000000u | 0x3C100000u, size = 0, pitch = 0;
    uint32_t phys_w = 0, phys_h = 0, virt_w = 0, virt_h = 0;
};

FramebufferInfo run(const Firmware& f, bool pi5, const uint8_t* edid = nullptr) {
    uint32_t w[kMailboxWords];
    mailbox_fb_request(w);
    answer_tag(w, 0x40001, {f.address, f.size});
    answer_tag(w, 0x40008, {f.pitch});
    answer_tag(w, 0x40003, {f.phys_w, f.phys_h});
    answer_tag(w, 0x40004, {f.virt_w, f.virt_h});
    return framebuffer_from_answer(mailbox_fb_answer(w), pi5, edid);
}

// An EDID record whose first detailed timing is w x h.
void make_edid(uint8_t* rec, uint32_t w, uint32_t h) {
    memset(rec, 0, 129);
    rec[0] = 1;
    // The EDID block starts after the record's valid byte, so e[n] uses the EDID's own offsets.
    uint8_t* e = rec + 1;
    e[1] = 0xFF;
    // The low eight bits of a size have their own byte and the upper four go in the high half of
    // another. 1920 is 0x780, so e[56] is 0x80 and e[58] is 0x70.
    e[56] = w & 0xFF, e[58] = static_cast<uint8_t>((w >> 8) << 4);
    e[59] = h & 0xFF, e[61] = static_cast<uint8_t>((h >> 8) << 4);
}

TEST(FramebufferRequest, MessageLayout) {
    uint32_t w[kMailboxWords];
    mailbox_fb_request(w);
    // 160 bytes are 40 words, so w[39] is the last one and must be the zero tag that ends the
    // list.
    EXPECT_EQ(w[0], 160u);
    EXPECT_EQ(w[1], 0u);
    EXPECT_EQ(w[39], 0u);
    mailbox_arm_memory_request(w);
    // Eight words: two of message header, three of tag header, two values and the end tag.
    EXPECT_EQ(w[0], 32u);
    answer_tag(w, 0x10005, {0, 0x3C000000});
    EXPECT_EQ(mailbox_arm_memory_answer(w).size, 0x3C000000u);
}

TEST(FramebufferRequest, PitchDecidesDepthOnPi3And4) {
    struct Case { uint32_t pitch, bpp, want_pitch; };
    // The pitch divided by the 1,280 pixel width gives 4, 3 or 2 bytes per pixel. A result of 1, 0
    // or 5 is no usable depth, so 32 bits and a pitch of 1280 * 4 = 5120 are taken instead.
    const Case cases[] = {{5120, 32, 5120}, {3840, 24, 3840}, {2560, 16, 2560}, {1280, 32, 5120}, {0, 32, 5120},
                          {6400, 32, 5120}};
    for (const Case& c : cases) {
        Firmware f;
        f.pitch = c.pitch, f.phys_w = 1280, f.phys_h = 720, f.virt_w = 1280, f.virt_h = 720;
        FramebufferInfo fb = run(f, false);
        EXPECT_EQ(fb.bpp, c.bpp) << c.pitch;
        EXPECT_EQ(fb.pitch, c.want_pitch) << c.pitch;
        EXPECT_EQ(fb.present, 1);
        EXPECT_EQ(fb.address, 0x3C100000u);  // bus address with the top two bits cleared
    }
}

TEST(FramebufferRequest, SizeFallbacksAndMargins) {
    Firmware f;
    f.pitch = 7680, f.phys_w = 1920, f.phys_h = 1080;  // no virtual answer
    FramebufferInfo fb = run(f, false);
    EXPECT_EQ(fb.width, 1920u);
    EXPECT_EQ(fb.height, 1080u);
    // The margins equal a 48th of each side, rounded down: 1920 / 48 = 40 and 1080 / 48 = 22.
    EXPECT_EQ(fb.margin_x, 40u);
    EXPECT_EQ(fb.margin_y, 22u);
    fb = run(Firmware{}, false);  // nothing answered at all
    EXPECT_EQ(fb.width, 1280u);
    EXPECT_EQ(fb.height, 720u);
    EXPECT_EQ(fb.pitch, 5120u);
}

TEST(FramebufferRequest, Pi5MatchesBufferSizeToEdidAndModes) {
    uint8_t edid1080[129], edid_tiny[129];
    make_edid(edid1080, 1920, 1080);
    make_edid(edid_tiny, 300, 200);
    struct Case { uint32_t size; const uint8_t* edid; uint32_t w, h, bpp; };
    const Case cases[] = {
        {1920 * 1080 * 4, edid1080, 1920, 1080, 32},  // EDID at 4 bytes
        {3686400, edid1080, 1280, 720, 32},           // a mode at 4 bytes beats the EDID at 2
        {1920 * 1080 * 2, edid1080, 1920, 1080, 16},  // EDID at 2 bytes
        {1843200, nullptr, 1280, 720, 16},            // 1280 x 720 at 2 bytes
        {800 * 600 * 4, edid_tiny, 800, 600, 32},     // too small an EDID is ignored
        {1280 * 720 * 2 + 2, nullptr, 1280, 720, 16}, // nothing matches: the answered size
    };
    for (const Case& c : cases) {
        Firmware f;
        // A pitch of 1 fits no mode, so the right results must come from the buffer size. Width
        // comes from the virtual answer and height from the physical one, as each side falls back
        // separately.
        f.size = c.size, f.pitch = 1, f.virt_w = 1280, f.phys_h = 720;
        FramebufferInfo fb = run(f, true, c.edid);
        EXPECT_EQ(fb.width, c.w) << c.size;
        EXPECT_EQ(fb.height, c.h) << c.size;
        EXPECT_EQ(fb.bpp, c.bpp) << c.size;
        EXPECT_EQ(fb.pitch, c.w * c.bpp / 8) << c.size;
    }
}

TEST(FramebufferRequest, Pi5NeverDrawsPastASmallBuffer) {
    Firmware f;
    // At 2 bytes per pixel a row takes 2,560 bytes, so the buffer holds 100 whole rows. The 7
    // bytes left over do not count as a row, and the answered height of 720 is cut down.
    f.size = 1280 * 2 * 100 + 7, f.virt_w = 1280, f.phys_h = 720;
    FramebufferInfo fb = run(f, true);
    EXPECT_EQ(fb.height, 100u);
    EXPECT_LE(uint64_t{fb.pitch} * fb.height, f.size);
}

TEST(FramebufferRequest, EdidNeedsStatusAndHeader) {
    uint32_t w[kMailboxWords];
    uint8_t rec[129];
    mailbox_edid_request(w);
    EXPECT_EQ(w[2], 0x30020u);
    // Words 2 to 4 are the tag header, word 5 the block number and word 6 the status, so the EDID
    // bytes begin at word 7.
    auto* block = reinterpret_cast<uint8_t*>(w + 7);
    block[1] = 0xFF, block[56] = 0x80;
    EXPECT_TRUE(mailbox_edid_answer(w, rec));
    EXPECT_EQ(rec[0], 1);
    // EDID byte 56 lands at 57, after the record's valid byte.
    EXPECT_EQ(rec[57], 0x80);
    w[6] = 1;  // not read
    EXPECT_FALSE(mailbox_edid_answer(w, rec));
    // The record was valid a moment ago, so a failed read has to clear the flag or the old EDID
    // would still be believed.
    EXPECT_EQ(rec[0], 0);
    // The status goes back to good, leaving the header as the one reason to refuse.
    w[6] = 0, block[7] = 5;  // header broken
    EXPECT_FALSE(mailbox_edid_answer(w, rec));
}

}  // namespace
