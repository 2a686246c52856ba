#pragma once
// The game folders the importer tests import on the writable fake: a small folder with
// the earlier game Orvane's layout (a dialogue file with its header shapes, voice lines
// found only by their folders, scene modules naming music, the logo, a title theme) and
// a generic game "games/Kart".
#include <string>
#include <string_view>

#include "editor_fixture.h"

inline constexpr std::string_view kOrvaneGame = "games/orvane-vesk";

class ImportFolderTest : public FolderEditorTest {
protected:
    void game(std::string_view rel, std::string_view bytes) {
        host_write(std::string(kOrvaneGame) + "/" + std::string(rel), bytes);
    }
    // Headers intro and chapter1, post_level1 found only by the voice scan, bonus,
    // finale3, a refused header with lines, a line before the first header, the logo,
    // Orvane.wav without Main_Menu.wav.
    void orvane_game() {
        game("cutscenes_dialog.txt",
             "Narrator: spoken before any scene\r\n"
             "Intro\r\n"
             "  Narrator: Long ago, in the snow globe.  \r\n"
             "King: Listen.\r\n"
             "\r\n"
             "Queen: I hear it.\r\n"
             "Chapter 1\n"
             "King: Time: now\n"
             "Old Man: The notes are waking.\n"
             "Lost Chapter\n"
             "Narrator: never heard\n"
             "Bonus\n"
             "Queen: One more note.\n"
             "FINALE 3!\n"
             "King: The end.\n");
        for (std::string_view f : {"intro/00_narrator_en.wav", "intro/01_king_en.wav", "intro/02_queen_en.wav",
                                   "chapter1/01_old_man_en.wav", "bonus/00_queen_en.wav", "finale3/readme.txt",
                                   "post_level1/00_narrator_en.wav", "post_level1/01_king_en.wav",
                                   "post_level1/01_king_zh.wav", "empty/notes.txt"})
            game("game/voice/" + std::string(f), "RIFF");
        game("game/scenes/post_level1.vesk",
             "play(\"festival\")\nif step == 1 {\n  lines == 1 { [\"First light.\", \", \", \"The bells ring.\", "
             "\"And more.\", \"x\", \"y\", \"z\", \"w\"] }\n"
             "  lines == 1 { [\"The lanterns rise.\", \"The choir hums.\"] }\n}\n");
        game("game/scenes/intro.vesk", "let m = festival_data\nlet n = \"intro_theme\"\n");
        game("music/intro_theme.wav", "RIFF");
        game("music/festival.wav", "RIFF");
        game("music/Orvane.wav", "RIFF");
        game("music/Boss.WAV", "RIFF");
        game("image/OrvaneLogo.png", "png");
        game("main.vesk", "fn main() {}\n");
    }
    // 14 model files (one Ship.GLB), images, sounds, scripts and a note that is not indexed.
    void kart_game() {
        for (int i = 0; i < 13; i++) host_write("games/Kart/models/m" + std::to_string(10 + i) + ".glb", "glb");
        host_write("games/Kart/a/Ship.GLB", "glb");
        host_write("games/Kart/image/logo.png", "png");
        host_write("games/Kart/sound/go.wav", "wav");
        host_write("games/Kart/main.vesk", "fn main() {}\n");
        host_write("games/Kart/game/kart.vesk", "fn kart() {}\n");
        host_write("games/Kart/notes.bin", "x");
    }
};
