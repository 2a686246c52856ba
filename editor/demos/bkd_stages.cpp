// The five brick stages of the breakout demo: four laid out by rules, the fifth from a
// character map. Each is the stage start, its bricks in a fixed order, and the save.
#include <cmath>
#include <string_view>

#include "editor/demos/breaker.h"

namespace editor {

bool bkd_stage1() {
    bkd_stage_begin("Prism Garden", 1, "PRISM GARDEN", 9.5);
    for (int row = 0; row <= 5; row++) {
        for (int col = 0; col <= 7; col++) {
            bool crystal = (row == 2 && (col == 1 || col == 6)) || (row == 4 && (col == 3 || col == 4));
            bkd_brick(col, row, crystal ? "crystal" : "normal", "");
        }
    }
    return bkd_save(1);
}

// A pyramid on the centre line: tough edges, a gold top, bombs in rows 3 and 5.
bool bkd_stage2() {
    bkd_stage_begin("Neon Pyramid", 2, "NEON PYRAMID", 10);
    for (int row = 0; row <= 6; row++) {
        for (int col = 0; col <= 7; col++) {
            double d = std::fabs(col - 3.5), w = 0.5 + row * 0.6;
            if (d > w) continue;
            std::string_view kind = row == 0          ? "gold"
                                    : d > w - 0.9     ? "tough"
                                    : row == 3 || row == 5 ? "bomb"
                                                           : "normal";
            bkd_brick(col, row, kind, kind == "tough" ? "hp=2" : "");
        }
    }
    return bkd_save(2);
}

// Placed column by column, then the sliding steel row, then the two corners.
bool bkd_stage3() {
    bkd_stage_begin("Steel Orbit", 3, "STEEL ORBIT", 10.5);
    for (int c = 0; c <= 7; c++) {
        bkd_brick(c, 0, c == 0 || c == 7 ? "gold" : "tough", "hp=3");
        bkd_brick(c, 1, "normal", "");
        if (c != 3 && c != 4) bkd_brick(c, 2, "steel", "");
        bkd_brick(c, 4, "normal", "");
        bkd_brick(c, 5, c == 2 || c == 5 ? "crystal" : "normal", "");
    }
    for (int k = 0; k <= 2; k++) bkd_brick(1.5 + 2 * k, 3, "steel", "slide=1.6");
    bkd_brick(0, 6, "steel", "");
    bkd_brick(7, 6, "steel", "");
    return bkd_save(3);
}

// A checkerboard of bombs in rows 1 to 5 under a tough back row.
bool bkd_stage4() {
    bkd_stage_begin("Bomb Garden", 4, "BOMB GARDEN", 11);
    for (int row = 0; row <= 6; row++) {
        for (int col = 0; col <= 7; col++) {
            std::string_view kind = "normal";
            double s = row + col;
            if (s - std::floor(s / 2) * 2 > 0.5 && row > 0.5 && row < 6) kind = "bomb";
            if (row == 0) kind = "tough";
            if (row == 6 && (col == 0 || col == 7)) kind = "crystal";
            bkd_brick(col, row, kind, kind == "tough" ? "hp=2" : "");
        }
    }
    return bkd_save(4);
}

namespace {

struct MapBrick {
    char cell;
    std::string_view kind, extra;
};

// Letters of the stage 5 map; any other character is an empty cell.
constexpr MapBrick kLegend[] = {
    {'T', "tough", "hp=2"}, {'G', "gold", ""}, {'C', "crystal", "drop=M"}, {'S', "steel", ""}, {'B', "bomb", ""},
};

constexpr std::string_view kStarMap[] = {
    "...TT...", "..TGGT..", "TTGCCGTT", ".TGCCGT.", "..TGGT..", ".TT..TT.", "S.B..B.S", "SS....SS",
};

}  // namespace

bool bkd_stage5() {
    bkd_stage_begin("Vesk Star", 5, "VESK STAR", 11.5);
    for (size_t r = 0; r < std::size(kStarMap); r++) {
        for (size_t c = 0; c < 8; c++) {
            for (const MapBrick& b : kLegend) {
                if (kStarMap[r][c] != b.cell) continue;
                bkd_brick(double(c), double(r), b.kind, b.extra);
                break;
            }
        }
    }
    for (int i = 0; i <= 1; i++) bkd_brick(i * 3 + 2, 6.5, "steel", "slide=2.2");
    return bkd_save(5);
}

}  // namespace editor
