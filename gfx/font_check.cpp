/*
 * Decides whether a font file's offsets and counts stay in bounds before stb_truetype reads them,
 * and records in a FontLayout where the glyph data lies. font_file_check picks the font's start;
 * tables_ok then checks the directory before anything else, because find_table and the later reads
 * rely on it. The outlines come from glyf with loca or, failing that, from the CFF table, walked
 * through CffBuf. font_glyph_check runs later, one glyph at a time, and needs the same bytes and
 * the layout of a successful font_file_check.
 */
#include "gfx/font_check.h"

#include <cstring>

#include "base/byte_order.h"

using namespace base;

namespace gfx {

namespace {

// The accessors do no bounds check: a caller has to establish the range first.
struct Reader {
    std::span<const uint8_t> f;
    // Subtracting from the size, instead of adding at and n, keeps a huge offset from wrapping
    // round to a small sum.
    bool has(uint64_t at, uint64_t n) const { return at <= f.size() && n <= f.size() - at; }
    uint32_t u8(uint64_t at) const { return f[at]; }
    uint32_t u16(uint64_t at) const { return get_be16(&f[at]); }
    uint32_t u32(uint64_t at) const { return get_be32(&f[at]); }
};

struct Table {
    uint32_t offset = 0, length = 0;
    bool found = false;
};

// The first directory entry with the tag, as the parser finds it.
Table find_table(const Reader& r, uint32_t font_start, const char* tag) {
    uint32_t count = r.u16(font_start + 4);
    for (uint32_t i = 0; i < count; i++) {
        uint64_t rec = uint64_t{font_start} + 12 + 16ull * i;
        if (memcmp(&r.f[rec], tag, 4) == 0) return Table{r.u32(rec + 8), r.u32(rec + 12), true};
    }
    return Table{};
}

// map is a position in the file, not in the cmap table. A format's header must lie inside the
// table before a count is read from it.
bool cmap_subtable_ok(const Reader& r, const Table& cmap, uint64_t map) {
    uint64_t end = uint64_t{cmap.offset} + cmap.length;
    auto inside = [&](uint64_t at, uint64_t n) { return at >= cmap.offset && at <= end && n <= end - at; };
    if (!inside(map, 4)) return false;
    uint32_t format = r.u16(map);
    switch (format) {
        case 0:
            return inside(map, 6 + 256);
        case 6:
            return inside(map, 10) && inside(map, 10 + 2ull * r.u16(map + 8));
        case 4: {
            if (!inside(map, 14)) return false;
            uint32_t seg2 = r.u16(map + 6);
            uint32_t segcount = seg2 / 2;
            if (segcount == 0 || seg2 % 2) return false;
            // The parser's binary search trusts these three fields: they must be the standard ones.
            uint32_t search = 2, selector = 0;
            while (search * 2 <= seg2) search *= 2, selector++;
            // With 5 segments seg2 is 10: search goes 2, 4, 8 and selector reaches 2, so the file
            // must hold 8, 2 and 2.
            if (r.u16(map + 8) != search || r.u16(map + 10) != selector || r.u16(map + 12) != seg2 - search) return false;
            uint64_t id_range = map + 14 + 6ull * segcount + 2;
            if (!inside(map + 14, 8ull * segcount + 2)) return false;
            for (uint32_t i = 0; i < segcount; i++) {
                uint32_t end_code = r.u16(map + 14 + 2ull * i);
                uint32_t start_code = r.u16(map + 16 + seg2 + 2ull * i);
                uint32_t offset = r.u16(id_range + 2ull * i);
                if (offset == 0 || start_code > end_code) continue;
                // The offset counts from its own entry in the array. Codes 65 to 90 then need 2 *
                // 25 + 2 = 52 bytes.
                uint64_t first = id_range + 2ull * i + offset;
                if (!inside(first, 2ull * (end_code - start_code) + 2)) return false;
            }
            return true;
        }
        case 12:
        case 13:
            return inside(map, 16) && inside(map, 16 + 12ull * r.u32(map + 12));
        default:
            return true;  // the parser maps nothing through other formats
    }
}

// The CFF table as the parser walks it while opening a font, but with the table's
// real length: every position the parser visits must lie inside the table.
struct CffBuf {
    const uint8_t* d = nullptr;
    int64_t size = 0, cursor = 0;
    // Sticky: no method clears it, so a caller can make several reads and test once afterwards.
    bool bad = false;
    uint32_t get(int n) {
        if (cursor < 0 || cursor + n > size) {
            bad = true;
            cursor = size;
            return 0;
        }
        uint32_t v = 0;
        for (int i = 0; i < n; i++) v = v << 8 | d[cursor++];
        return v;
    }
    // Inside a dictionary the parser reads past its end as zeros, so do the same there.
    uint32_t get_lenient(int n) {
        uint32_t v = 0;
        for (int i = 0; i < n; i++) v = v << 8 | (cursor < size ? d[cursor++] : 0);
        return v;
    }
    uint32_t peek_lenient() const { return cursor < size ? d[cursor] : 0; }
    void seek(int64_t o) {
        if (o < 0 || o > size) {
            bad = true;
            o = size;
        }
        cursor = o;
    }
    CffBuf range(int64_t o, int64_t s) {
        // A failure marks this buffer, not the empty one returned, so the caller has to test the
        // parent.
        if (o < 0 || s < 0 || o > size || s > size - o) {
            bad = true;
            return CffBuf{};
        }
        return CffBuf{d + o, s, 0, false};
    }
};

// Steps over one index and returns its bytes, header included, leaving the cursor just past it.
// The last offset is the data's length plus one: with count 2, offsize 1 and last offset 11, the
// header takes 3 bytes, the offsets 3 and the data 10, so 16 in all. An empty index is its 2-byte
// count alone.
CffBuf cff_index(CffBuf& b) {
    int64_t start = b.cursor;
    uint32_t count = b.get(2);
    if (count) {
        uint32_t offsize = b.get(1);
        if (offsize < 1 || offsize > 4) b.bad = true;
        if (b.bad) return CffBuf{};
        b.seek(b.cursor + int64_t{offsize} * count);
        uint32_t last = b.get(static_cast<int>(offsize));
        if (last < 1) b.bad = true;
        b.seek(b.cursor + int64_t{last} - 1);
    }
    return b.range(start, b.cursor - start);
}

// Negative values come back in two's complement: byte 139 gives 0, 247 then 0 gives 108, 251 then
// 0 gives -108. An unknown lead byte is still consumed, which keeps the loop in cff_dict_ints
// moving.
uint32_t cff_int(CffBuf& b) {
    uint32_t b0 = b.get_lenient(1);
    if (b0 >= 32 && b0 <= 246) return b0 - 139;
    if (b0 >= 247 && b0 <= 250) return (b0 - 247) * 256 + b.get_lenient(1) + 108;
    if (b0 >= 251 && b0 <= 254) return static_cast<uint32_t>(-static_cast<int32_t>((b0 - 251) * 256) - static_cast<int32_t>(b.get_lenient(1)) - 108);
    if (b0 == 28) return b.get_lenient(2);
    if (b0 == 29) return b.get_lenient(4);
    return 0;
}

// Operands precede their operator, so each pass notes where they start, skips them and reads the
// operator; on a match they are decoded again from that start. If the key is absent, out keeps the
// caller's defaults.
void cff_dict_ints(CffBuf dict, uint32_t key, int n, uint32_t* out) {
    dict.cursor = 0;
    while (dict.cursor < dict.size) {
        int64_t start = dict.cursor;
        while (dict.peek_lenient() >= 28) {
            if (dict.peek_lenient() == 30) {
                dict.cursor++;
                while (dict.cursor < dict.size) {
                    uint32_t v = dict.d[dict.cursor++];
                    // A real number packs two digits to a byte and ends at the first half-byte of
                    // 15.
                    if ((v & 0xF) == 0xF || (v >> 4) == 0xF) break;
                }
            } else {
                cff_int(dict);
            }
        }
        int64_t end = dict.cursor;
        uint32_t op = dict.get_lenient(1);
        // Two-byte operators get 0x100 added, so 12 followed by 6 becomes 0x106 and cannot be
        // taken for the one-byte operator 6.
        if (op == 12) op = dict.get_lenient(1) | 0x100;
        if (op == key) {
            CffBuf operands{dict.d + start, end - start, 0, false};
            for (int i = 0; i < n && operands.cursor < operands.size; i++) out[i] = cff_int(operands);
            return;
        }
    }
}

// The private subroutines a font dictionary names, as the parser finds them.
void cff_subrs(CffBuf& cff, CffBuf dict) {
    uint32_t private_loc[2] = {0, 0}, subrs = 0;
    cff_dict_ints(dict, 18, 2, private_loc);
    // The size comes first, then the offset. A zero in either means no private dictionary, which
    // is not a failure.
    if (!private_loc[1] || !private_loc[0]) return;
    CffBuf pdict = cff.range(private_loc[1], private_loc[0]);
    if (pdict.bad || cff.bad) {
        cff.bad = true;
        return;
    }
    cff_dict_ints(pdict, 19, 1, &subrs);
    if (!subrs) return;
    // The subroutine offset counts from the start of the private dictionary, not of the table. The
    // index itself is dropped; only cff.bad matters to the caller.
    cff.seek(int64_t{private_loc[1]} + subrs);
    cff_index(cff);
}

bool cff_ok(const Reader& r, uint32_t offset, uint32_t length, FontLayout& out) {
    CffBuf b{r.f.data() + offset, length, 0, false};
    b.seek(2);
    b.seek(b.get(1));
    cff_index(b);  // names
    CffBuf top_index = cff_index(b);
    cff_index(b);  // strings
    cff_index(b);  // global subroutines
    // An empty index is 2 bytes long, so this also refuses a font without a top dictionary.
    if (b.bad || top_index.size < 3) return false;
    // The first top dictionary.
    CffBuf ti = top_index;
    uint32_t count = ti.get(2), offsize = ti.get(1);
    if (count == 0 || offsize < 1 || offsize > 4) return false;
    uint32_t first = ti.get(static_cast<int>(offsize)), second = ti.get(static_cast<int>(offsize));
    if (ti.bad || second < first) return false;
    // Index offsets count from 1, hence 2 here and not the 3 header bytes. With count 1, offsize 1
    // and offsets 1 and 21, the dictionary is 20 bytes at 2 + 2 + 1 = 5.
    CffBuf top = top_index.range(2 + int64_t{count + 1} * offsize + first, int64_t{second} - first);
    if (top_index.bad) return false;
    uint32_t charstrings = 0, cstype = 2, fdarray = 0, fdselect = 0;
    cff_dict_ints(top, 17, 1, &charstrings);
    cff_dict_ints(top, 0x100 | 6, 1, &cstype);
    cff_dict_ints(top, 0x100 | 36, 1, &fdarray);
    cff_dict_ints(top, 0x100 | 37, 1, &fdselect);
    CffBuf root{r.f.data() + offset, length, 0, false};
    cff_subrs(root, top);
    if (root.bad || cstype != 2 || charstrings == 0) return false;
    if (fdarray) {
        // font_cff_bounds subtracts this offset from the table's length, so it must not exceed it.
        if (!fdselect || fdselect > length) return false;
        b.seek(fdarray);
        cff_index(b);
        out.fdselect_offset = fdselect;
    }
    b.seek(charstrings);
    cff_index(b);
    if (b.bad) return false;
    out.cff = true;
    out.cff_offset = offset;
    out.cff_length = length;
    return true;
}

bool tables_ok(const Reader& r, FontLayout& out) {
    uint32_t fs = out.font_start;
    if (!r.has(fs, 12)) return false;
    uint32_t count = r.u16(fs + 4);
    if (!r.has(uint64_t{fs} + 12, 16ull * count)) return false;
    for (uint32_t i = 0; i < count; i++) {
        uint64_t rec = uint64_t{fs} + 12 + 16ull * i;
        // Checking all records here lets the code below use what find_table returns without
        // testing it against the file again.
        if (!r.has(r.u32(rec + 8), r.u32(rec + 12))) return false;
    }
    Table cmap = find_table(r, fs, "cmap"), head = find_table(r, fs, "head"), hhea = find_table(r, fs, "hhea"),
          hmtx = find_table(r, fs, "hmtx"), maxp = find_table(r, fs, "maxp"), glyf = find_table(r, fs, "glyf"),
          loca = find_table(r, fs, "loca");
    // The parser finds tables at offset 0 as missing; such a layout is not a font.
    for (const Table* t : {&cmap, &head, &hhea, &hmtx, &maxp})
        if (!t->found || t->offset == 0) return false;
    if (head.length < 54 || hhea.length < 36 || maxp.length < 6 || cmap.length < 4) return false;
    uint32_t upem = r.u16(head.offset + 18);
    if (upem < 16 || upem > 16384) return false;
    out.num_glyphs = r.u16(maxp.offset + 4);
    if (out.num_glyphs == 0) return false;
    uint32_t long_metrics = r.u16(hhea.offset + 34);
    if (long_metrics == 0 || long_metrics > out.num_glyphs) return false;
    // A long metric takes 4 bytes, each remaining glyph 2: 100 glyphs with 40 long metrics need
    // 160 + 120 = 280.
    if (uint64_t{hmtx.length} < 4ull * long_metrics + 2ull * (out.num_glyphs - long_metrics)) return false;

    // The encoding record the parser settles on: the last Unicode one.
    uint32_t tables = r.u16(cmap.offset + 2);
    if (cmap.length < 4 + 8ull * tables) return false;
    uint64_t map = 0;
    for (uint32_t i = 0; i < tables; i++) {
        uint64_t rec = cmap.offset + 4 + 8ull * i;
        uint32_t platform = r.u16(rec), encoding = r.u16(rec + 2);
        // A later match replaces an earlier one. map stays 0 only without a match, since
        // cmap.offset is not 0.
        if ((platform == 3 && (encoding == 1 || encoding == 10)) || platform == 0) map = cmap.offset + uint64_t{r.u32(rec + 4)};
    }
    if (map == 0 || !cmap_subtable_ok(r, cmap, map)) return false;

    if (glyf.found && glyf.offset != 0) {
        if (!loca.found || loca.offset == 0) return false;
        out.loca_format = static_cast<uint16_t>(r.u16(head.offset + 50));
        if (out.loca_format > 1) return false;
        uint64_t entry = out.loca_format ? 4 : 2;
        // One entry more than there are glyphs, because a glyph ends where the next one begins.
        if (loca.length < entry * (out.num_glyphs + 1ull)) return false;
        uint64_t prev = 0;
        for (uint32_t g = 0; g <= out.num_glyphs; g++) {
            uint64_t at = loca.offset + entry * g;
            uint64_t v = out.loca_format ? r.u32(at) : 2ull * r.u16(at);
            // glyph_ok relies on this ascending order when it subtracts neighbouring entries.
            if (v < prev || v > glyf.length) return false;
            prev = v;
        }
        out.glyf_offset = glyf.offset;
        out.glyf_length = glyf.length;
        out.loca_offset = loca.offset;
        return true;
    }
    Table cff = find_table(r, fs, "CFF ");
    if (!cff.found || cff.offset == 0) return false;
    return cff_ok(r, cff.offset, cff.length, out);
}

}  // namespace

bool font_file_check(std::span<const uint8_t> file, FontLayout& layout) {
    Reader r{file};
    // After a failure the layout may be partly filled and must not be used.
    layout = FontLayout{};
    // The upper limit makes offsets accepted by has fit a signed 32-bit integer.
    if (file.size() < 12 || file.size() > 0x7FFFFFFF) return false;
    if (memcmp(file.data(), "ttcf", 4) == 0) {
        if (file.size() < 16) return false;
        uint32_t version = r.u32(4);
        if ((version != 0x00010000 && version != 0x00020000) || static_cast<int32_t>(r.u32(8)) <= 0) return false;
        layout.font_start = r.u32(12);
    }
    return tables_ok(r, layout);
}

namespace {

constexpr int kCompoundDepth = 8;
constexpr int kCompoundParts = 512;

// depth counts nesting, while parts is shared by the whole recursion; together they stop a glyph
// that contains itself.
bool glyph_ok(const Reader& r, const FontLayout& l, uint32_t glyph, int depth, int& parts) {
    if (glyph >= l.num_glyphs || depth > kCompoundDepth) return false;
    uint64_t entry = l.loca_format ? 4 : 2;
    uint64_t at = l.loca_offset + entry * glyph;
    uint64_t g1 = l.loca_format ? r.u32(at) : 2ull * r.u16(at);
    uint64_t g2 = l.loca_format ? r.u32(at + entry) : 2ull * r.u16(at + entry);
    if (g1 == g2) return true;  // no outline
    uint64_t size = g2 - g1, p = l.glyf_offset + g1;
    if (size < 10) return false;
    // Signed on purpose: a negative count marks a compound glyph.
    int contours = static_cast<int16_t>(r.u16(p));
    if (contours > 0) {
        uint64_t pos = 10 + 2ull * contours;
        if (pos + 2 > size) return false;
        int64_t last = -1;
        for (int c = 0; c < contours; c++) {
            int64_t end = r.u16(p + 10 + 2ull * c);
            // End points must rise strictly, so the last one gives the number of points, at most
            // 65536.
            if (end <= last) return false;
            last = end;
        }
        uint64_t points = static_cast<uint64_t>(last) + 1;
        pos += 2 + r.u16(p + pos);
        // Flags, as the parser reads them: a repeat count follows a flag with bit 3.
        std::vector<uint8_t> flags(points);
        uint32_t flag = 0, repeat = 0;
        for (uint64_t i = 0; i < points; i++) {
            if (repeat == 0) {
                if (pos >= size) return false;
                flag = r.u8(p + pos++);
                // A flag with count 3 covers 4 points; a count running past the last point is cut
                // off there.
                if (flag & 8) {
                    if (pos >= size) return false;
                    repeat = r.u8(p + pos++);
                }
            } else {
                repeat--;
            }
            flags[i] = static_cast<uint8_t>(flag);
        }
        // Only the coordinates' sizes matter: per axis a short one takes 1 byte, an unchanged one
        // none, any other 2.
        for (uint8_t f : flags) pos += (f & 2) ? 1 : (f & 16) ? 0 : 2;
        for (uint8_t f : flags) pos += (f & 4) ? 1 : (f & 32) ? 0 : 2;
        return pos <= size;
    }
    if (contours == 0) return true;
    uint64_t pos = 10;
    for (bool more = true; more;) {
        if (++parts > kCompoundParts || pos + 4 > size) return false;
        uint32_t flags = r.u16(p + pos), component = r.u16(p + pos + 2);
        pos += 4;
        if (!(flags & 2)) return false;  // point matching: the parser cannot place it
        pos += (flags & 1) ? 4 : 2;
        // The transform adds one scale (2 bytes), two scales (4) or a full matrix (8).
        pos += (flags & 8) ? 2 : (flags & 64) ? 4 : (flags & 128) ? 8 : 0;
        if (pos > size) return false;
        if (!glyph_ok(r, l, component, depth + 1, parts)) return false;
        more = flags & 32;
    }
    return true;
}

}  // namespace

bool font_glyph_check(std::span<const uint8_t> file, const FontLayout& layout, uint32_t glyph) {
    // A CFF font leaves the loca and glyf fields at zero, so glyph_ok cannot be used for it.
    if (layout.cff) return glyph < layout.num_glyphs;
    int parts = 0;
    return glyph_ok(Reader{file}, layout, glyph, 0, parts);
}

}  // namespace gfx
