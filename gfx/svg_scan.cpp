// Reading the pieces of an SVG document: attributes, references, numbers, colours,
// transforms and path data.
#include <cmath>
#include <string>

#include "base/f64_int.h"
#include "gfx/svg.h"

using namespace base;

namespace gfx {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_path_separator(char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == ','; }

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string_view trim(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// Splits on any of `seps`, skipping empty pieces.
template <class F>
void for_each_piece(std::string_view s, std::string_view seps, F&& f) {
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && seps.find(s[i]) != std::string_view::npos) i++;
        size_t start = i;
        while (i < s.size() && seps.find(s[i]) == std::string_view::npos) i++;
        if (i > start && !f(s.substr(start, i - start))) return;
    }
}

constexpr double kPowersOfTen[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                     1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

struct NamedColour {
    const char* name;
    uint32_t rgb;
};
constexpr NamedColour kNamedColours[] = {
    {"black", 0x000000}, {"white", 0xFFFFFF}, {"red", 0xFF0000},    {"green", 0x008000},   {"lime", 0x00FF00},
    {"blue", 0x0000FF},  {"yellow", 0xFFFF00}, {"orange", 0xFFA500}, {"cyan", 0x00FFFF},   {"aqua", 0x00FFFF},
    {"magenta", 0xFF00FF}, {"fuchsia", 0xFF00FF}, {"gray", 0x808080}, {"grey", 0x808080}, {"silver", 0xC0C0C0},
    {"maroon", 0x800000}, {"olive", 0x808000}, {"purple", 0x800080}, {"navy", 0x000080},  {"teal", 0x008080},
};

}  // namespace

AffineMatrix affine_compose(const AffineMatrix& p, const AffineMatrix& t) {
    return AffineMatrix{p.a * t.a + p.c * t.b,       p.b * t.a + p.d * t.b,       p.a * t.c + p.c * t.d,
                        p.b * t.c + p.d * t.d,       p.a * t.e + p.c * t.f + p.e, p.b * t.e + p.d * t.f + p.f};
}

std::optional<std::string_view> svg_attr(std::string_view tag, std::string_view name) {
    if (name.empty()) return std::nullopt;
    for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        size_t after = at + name.size();
        if (tag.size() < after + 2) return std::nullopt;  // later matches leave even less
        size_t i = after;
        while (i < tag.size() && (tag[i] == ' ' || tag[i] == '\t')) i++;
        if (i >= tag.size() || tag[i] != '=') continue;
        i++;
        while (i < tag.size() && (tag[i] == ' ' || tag[i] == '"' || tag[i] == '\'')) i++;
        size_t end = i;
        while (end < tag.size() && tag[end] != '"' && tag[end] != '\'') end++;
        return tag.substr(i, end - i);
    }
    return std::nullopt;
}

std::string_view svg_strip_hash(std::string_view text) {
    while (!text.empty() && text.front() == '#') text.remove_prefix(1);
    return text;
}

std::optional<std::string_view> svg_find_by_id(std::string_view doc, std::string_view id) {
    size_t found = std::string_view::npos;
    for (size_t at = doc.find("id="); at != std::string_view::npos; at = doc.find("id=", at + 1)) {
        size_t v = at + 3;
        std::string_view value;
        if (v < doc.size() && (doc[v] == '"' || doc[v] == '\'')) {
            size_t close = doc.find(doc[v], v + 1);
            if (close == std::string_view::npos) close = doc.size();
            value = doc.substr(v + 1, close - v - 1);
        }
        if (value == id) {
            found = at;
            break;
        }
    }
    if (found == std::string_view::npos) return std::nullopt;
    size_t lt = doc.rfind('<', found);
    if (lt == std::string_view::npos) return std::nullopt;
    size_t gt = doc.find('>', lt);
    if (gt == std::string_view::npos) return std::nullopt;
    if (doc[gt - 1] == '/') return doc.substr(lt, gt + 1 - lt);
    size_t name_end = lt + 1;
    while (name_end < doc.size() && doc[name_end] != '\t' && doc[name_end] != '\n' && doc[name_end] != ' ' &&
           doc[name_end] != '/' && doc[name_end] != '>')
        name_end++;
    std::string_view name = doc.substr(lt + 1, name_end - lt - 1);
    std::string_view closing_name = name.substr(0, std::min<size_t>(name.size(), 30));
    long depth = 0;
    for (size_t i = lt; i < doc.size(); i++) {
        if (doc[i] != '<') continue;
        if (doc.substr(i + 1, name.size()) == name) {
            depth++;
        } else if (i + 1 < doc.size() && doc[i + 1] == '/' && doc.substr(i + 2, closing_name.size()) == closing_name) {
            if (--depth == 0) {
                size_t end = doc.find('>', i);
                if (end == std::string_view::npos) return std::nullopt;
                return doc.substr(lt, end + 1 - lt);
            }
        }
    }
    return std::nullopt;
}

std::string_view svg_use_content(std::string_view element) {
    size_t name_end = 1;
    while (name_end < element.size() && element[name_end] != '\t' && element[name_end] != '\n' &&
           element[name_end] != ' ' && element[name_end] != '/' && element[name_end] != '>')
        name_end++;
    std::string_view name = element.substr(1, name_end - 1);
    if (name != "symbol" && name != "svg" && name != "g") return element;
    size_t gt = element.find('>');
    if (gt == std::string_view::npos || element[gt - 1] == '/') return {};
    size_t close = element.rfind("</");
    if (close == std::string_view::npos || close <= gt) return {};
    return element.substr(gt + 1, close - gt - 1);
}

double svg_number(std::string_view text) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Up to 19 significant digits exactly in an integer, then one scaling: the same
    // result on both targets.
    uint64_t mantissa = 0;
    int digits = 0, scale = 0;
    for (; i < text.size() && is_digit(text[i]); i++) {
        if (digits < 19) {
            mantissa = mantissa * 10 + static_cast<uint64_t>(text[i] - '0');
            if (mantissa) digits++;
        } else {
            scale++;
        }
    }
    if (i < text.size() && text[i] == '.' && i + 1 < text.size()) {
        for (i++; i < text.size() && is_digit(text[i]); i++) {
            if (digits < 19 && scale > -300) {
                mantissa = mantissa * 10 + static_cast<uint64_t>(text[i] - '0');
                if (mantissa) digits++;
                scale--;
            }
        }
    }
    double v = static_cast<double>(mantissa);
    if (scale > 0) v *= std::pow(10.0, scale);
    else if (scale < 0) v = scale >= -22 ? v / kPowersOfTen[-scale] : v / std::pow(10.0, -scale);
    if (negative && v != 0) v = -v;
    return v;
}

std::optional<uint32_t> svg_named_color(std::string_view text) {
    text = trim(text);
    if (text == "none") return std::nullopt;
    if (!text.empty() && text[0] == '#') {
        size_t digits = text.size() >= 7 ? 6 : text.size() >= 4 ? 3 : 0;
        if (!digits) return std::nullopt;
        uint32_t v = 0;
        for (size_t k = 1; k <= digits; k++) {
            int h = hex_value(text[k]);
            if (h < 0) return std::nullopt;
            v = digits == 6 ? (v << 4) | h : (v << 8) | (h * 17);
        }
        return v;
    }
    if (text.substr(0, 4) == "rgb(") {
        std::string_view rest = text.substr(4);
        while (!rest.empty() && rest.back() == ')') rest.remove_suffix(1);
        double channel[3];
        int count = 0;
        for_each_piece(rest, ", ", [&](std::string_view piece) {
            channel[count++] = svg_number(piece);
            return count < 3;
        });
        if (count < 3) return std::nullopt;
        uint32_t v = 0;
        for (double ch : channel) {
            int64_t n = f64_to_i64(ch);
            v = (v << 8) | static_cast<uint32_t>(n < 0 ? 0 : n & 0xFF);
        }
        return v;
    }
    for (const NamedColour& c : kNamedColours)
        if (text == c.name) return c.rgb;
    return std::nullopt;
}

double svg_sin(double x) {
    x = std::fmod(x, 6.2831853);
    if (x > 3.14159265) x -= 6.2831853;
    if (x < -3.14159265) x += 6.2831853;
    double x2 = x * x;
    return x * (1 - x2 * (1.0 / 6 - x2 * (1.0 / 120 - x2 * (1.0 / 5040 - x2 / 362880))));
}

double svg_cos(double x) { return svg_sin(x + 1.5707963); }

AffineMatrix svg_transform(std::string_view text) {
    AffineMatrix r;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && !is_letter(text[i])) i++;
        if (i >= text.size()) break;
        size_t name_start = i;
        while (i < text.size() && is_letter(text[i])) i++;
        std::string_view name = text.substr(name_start, i - name_start);
        size_t open = text.find('(', i);
        if (open == std::string_view::npos) break;
        size_t close = text.find(')', open + 1);
        if (close == std::string_view::npos) close = text.size();
        double n[6] = {0, 0, 0, 0, 0, 0};
        int count = 0;
        for_each_piece(text.substr(open + 1, close - open - 1), "\t\n ,", [&](std::string_view piece) {
            n[count++] = svg_number(piece);
            return count < 6;
        });
        AffineMatrix t;
        if (name == "translate") {
            t.e = n[0];
            t.f = count >= 2 ? n[1] : 0;
        } else if (name == "scale") {
            t.a = n[0];
            t.d = count >= 2 ? n[1] : n[0];
        } else if (name == "rotate") {
            double rad = n[0] * 0.017453292519943295, c = svg_cos(rad), s = svg_sin(rad);
            t = AffineMatrix{c, s, -s, c, 0, 0};
            if (count >= 3) {
                t.e = n[1] - c * n[1] + s * n[2];
                t.f = n[2] - s * n[1] - c * n[2];
            }
        } else if (name == "matrix") {
            t = AffineMatrix{n[0], n[1], n[2], n[3], n[4], n[5]};
        }
        r = affine_compose(r, t);
        i = close + 1;
    }
    return r;
}

bool svg_path_numbers(std::string_view text, size_t& pos, int n, double* out) {
    for (int k = 0; k < n; k++) {
        while (pos < text.size() && is_path_separator(text[pos])) pos++;
        if (pos >= text.size()) return false;
        size_t start = pos;
        if (text[pos] == '+' || text[pos] == '-') pos++;
        while (pos < text.size() && (is_digit(text[pos]) || text[pos] == '.')) pos++;
        if (pos == start) return false;
        out[k] = svg_number(text.substr(start, pos - start));
    }
    return true;
}

std::vector<SvgSubpath> svg_path_data(std::string_view text) {
    std::vector<SvgSubpath> out;
    SvgSubpath sub;
    SvgPoint cur{0, 0}, start{0, 0};
    auto close_subpath = [&] {
        if (sub.size() >= 3) out.push_back(std::move(sub));
        sub.clear();
    };
    size_t pos = 0;
    for (;;) {
        while (pos < text.size() && is_path_separator(text[pos])) pos++;
        if (pos >= text.size()) break;
        char cmd = text[pos++];
        bool rel = cmd >= 'a' && cmd <= 'z';
        char up = rel ? static_cast<char>(cmd - 32) : cmd;
        double dx = rel ? cur.x : 0, dy = rel ? cur.y : 0;
        double n[6];
        auto point = [&](int k) { return SvgPoint{n[k] + dx, n[k + 1] + dy}; };
        if (up == 'M') {
            if (!svg_path_numbers(text, pos, 2, n)) break;
            close_subpath();
            cur = start = point(0);
            sub.push_back(cur);
        } else if (up == 'L') {
            if (!svg_path_numbers(text, pos, 2, n)) break;
            cur = point(0);
            sub.push_back(cur);
        } else if (up == 'H') {
            if (!svg_path_numbers(text, pos, 1, n)) break;
            cur = SvgPoint{n[0] + dx, cur.y};
            sub.push_back(cur);
        } else if (up == 'V') {
            if (!svg_path_numbers(text, pos, 1, n)) break;
            cur = SvgPoint{cur.x, n[0] + dy};
            sub.push_back(cur);
        } else if (up == 'C') {
            if (!svg_path_numbers(text, pos, 6, n)) break;
            SvgPoint p0 = cur, p1 = point(0), p2 = point(2), p3 = point(4);
            for (int k = 1; k <= 8; k++) {
                double t = k / 8.0, u = 1 - t;
                double w0 = u * u * u, w1 = 3 * t * u * u, w2 = 3 * t * t * u, w3 = t * t * t;
                sub.push_back({w0 * p0.x + w1 * p1.x + w2 * p2.x + w3 * p3.x, w0 * p0.y + w1 * p1.y + w2 * p2.y + w3 * p3.y});
            }
            cur = p3;
        } else if (up == 'Q') {
            if (!svg_path_numbers(text, pos, 4, n)) break;
            SvgPoint p0 = cur, p1 = point(0), p2 = point(2);
            for (int k = 1; k <= 8; k++) {
                double t = k / 8.0, u = 1 - t;
                double w0 = u * u, w1 = 2 * t * u, w2 = t * t;
                sub.push_back({w0 * p0.x + w1 * p1.x + w2 * p2.x, w0 * p0.y + w1 * p1.y + w2 * p2.y});
            }
            cur = p2;
        } else if (up == 'Z') {
            close_subpath();
            cur = start;
        } else {
            break;
        }
    }
    close_subpath();
    return out;
}

}  // namespace gfx
