/*
 * Runs one console line as a command. The line is trimmed and cut at its first space; the first
 * word is looked up in a name index built at compile time from the command table, and the matching
 * handler gets the remaining text, or none if the word stood alone. A handler that returns false
 * has refused that text, and the line is reported as unknown, just like a name that was not found.
 * The same table supplies the help text, so adding a row there updates both the lookup and the
 * help.
 */
#include "desktop/shell.h"

#include <array>
#include <span>
#include <vector>

#include "base/text.h"
#include "desktop/console_loop.h"
#include "desktop/device_calls.h"
#include "kernel/console.h"
#include "kernel/key_input.h"
#include "kernel/print.h"
#include "lang/runner.h"
#include "runtime/embedded_files.h"
#include "runtime/files.h"
#include "runtime/name_table.h"
#include "runtime/paths.h"

using namespace base;
using namespace kernel;
using namespace runtime;
using namespace lang;

namespace desktop {

namespace {

constexpr const char* kLangHelp =
    "vesk run <file.vesk> [args]   run a program (`vesk list` shows the built-in ones)\n"
    "vesk eval <source>            run one line of Vesk\n"
    "vesk demo                     a built-in test program\n"
    "vesk list                     the .vesk files in this image\n";

constexpr const char* kVeskfuUsage = "veskfu install <name> | veskfu list [query] | veskfu sync\n";

// Optional apps shown by `apps`; this system builds none in.
constexpr std::array<const char*, 8> kBuiltinApps{"", "", "", "", "", "", "", ""};

void write(std::string_view s) { console_write(s.data(), s.size()); }

void write_u64(uint64_t v) {
    // The largest 64-bit value has 20 decimal digits, so 24 bytes leave room to spare.
    char buf[24];
    int n = u64_to_decimal(v, buf);
    console_write(buf, static_cast<size_t>(n));
}

// "word rest": the word up to the first space and the rest, trimmed.
std::pair<std::string_view, std::string_view> split_word(std::string_view s) {
    // "install  foo" gives "install" and "foo", because the rest is trimmed. A leading space would
    // give an empty word, so the text has to arrive trimmed.
    size_t sp = s.find(' ');
    if (sp == std::string_view::npos) return {s, {}};
    return {s.substr(0, sp), shell_trim(s.substr(sp + 1))};
}

void print_error(const std::optional<std::string>& error) {
    if (!error) return;
    write(*error);
    write("\n");
}

void cmd_apps() {
    write("built-in apps:");
    for (const char* name : kBuiltinApps) {
        // Empty names are skipped without a separator, so with this table only the heading is
        // printed.
        if (*name) {
            write(" ");
            write(name);
        }
    }
    write("\n");
}

void say_dhcp_waiting() { write("net: no DHCP lease yet; still asking for up to a minute (Ctrl-C stops)\n"); }

// Ctrl-C ends the command's waits at once; a wait it cut is not a failure to report.
void cmd_dhcp() {
    if (!call_eth_start()) return;
    // Armed just around the lease wait, and the pending break is read before disarming, so that
    // the message can tell an interruption from a plain failure.
    key_break_arm(true);
    bool leased = call_dhcp_lease_command(say_dhcp_waiting);
    bool cut = key_break_pending();
    key_break_arm(false);
    // A lease that was obtained prints nothing here, even if Ctrl-C was also pressed.
    if (!leased) write(cut ? "interrupted\n" : "net: DHCP got no lease\n");
}

void cmd_net() {
    call_eth_dump();
    write("net: ip ");
    write(ipv4_text(call_own_ip()));
    write("  gateway ");
    write(ipv4_text(call_gateway_ip()));
    write("\n");
}

void say_no_card(std::string_view command) { write(no_card_line(command)); }

void cmd_ls(std::string_view arg) {
    std::string path = arg.empty() ? fs_home() : std::string(arg);
    FolderListing entries = list_dir(path);
    if (entries.empty()) {
        // An empty listing can mean an empty folder, a missing one or a damaged one; only damage
        // is told apart, by a separate query.
        write(file_damaged(path) ? "ls: damaged: " + path + "\n" : std::string("(empty or no such folder)\n"));
        say_no_card("ls");
        return;
    }
    for (const ListingEntry& e : entries) {
        write(e.name);
        if (e.is_folder) {
            write("/\n");
        } else if (e.damaged) {
            write("  damaged\n");
        } else {
            write("  ");
            write_u64(e.size);
            write("\n");
        }
    }
}

void cmd_curl(std::string_view url) {
    net::HttpResult a = call_http_get(url);
    write("HTTP ");
    write_u64(a.status);
    write("\n");
    // At most the first 2000 bytes of the body are shown; substr shortens the count for a smaller
    // body.
    write(std::string_view(a.body).substr(0, 2000));
    write("\n");
}

void cmd_cat(std::string_view file) {
    auto bytes = read_file(file);
    if (!bytes) {
        write(file_damaged(file) ? "cat: damaged: " + std::string(file) + "\n" : std::string("cat: no such file\n"));
        say_no_card("cat");
        return;
    }
    // Output stops at 4096 bytes with no notice, and the bytes go to the console unconverted.
    size_t n = bytes->size() < 4096 ? bytes->size() : 4096;
    console_write(reinterpret_cast<const char*>(bytes->data()), n);
    write("\n");
}

void cmd_veskfu(std::string_view args) {
    auto [sub, rest] = split_word(args);
    if (sub == "sync") {
        call_pkg_sync();
    } else if (sub == "list" || sub == "search") {
        call_pkg_list(rest);
    } else if (sub == "install" && !rest.empty()) {
        // The checks run in order: a card must be mounted, then the refusal text must be empty,
        // and only then is the install tried. If the install itself returns false, nothing more is
        // printed here.
        if (!call_card_mounted()) {
            write("veskfu: storage first -- `sd` mounts the card (`sd format` makes a new, empty veskfs, erasing what the card holds)\n");
        } else if (*call_card_refusal()) {
            write("veskfu: nothing installed -- ");
            write(call_card_refusal());
            write("\n");
        } else if (call_pkg_install(rest)) {
            // Only a path that holds a program is worth a hint.
            std::string target = call_pkg_run_target();
            if (!target.empty()) write("veskfu: installed; run it with `vesk run " + target + "`\n");
        }
    } else {
        // Also reached by "install" without a name and by the bare command, whose word is empty.
        write(kVeskfuUsage);
    }
}

void cmd_uptime() {
    write("uptime: ");
    // Whole seconds, rounded down: 1999 ms prints 1s.
    write_u64(uptime_ms_now() / 1000);
    write("s\n");
}

// What a command is given: nothing after its name (none) or the text after its name
// and one space, untrimmed. It answers false when it does not take that text, and the
// line is then an unknown command.
using ShellHandler = bool (*)(std::optional<std::string_view> rest);

struct ShellCommand {
    std::string_view name;  // empty: a line of help only
    // Null on the help-only row, which no typed word is meant to reach.
    ShellHandler run;
    std::string_view help;
};

// A command that takes no text after its name.
template <void (*body)()>
bool alone(std::optional<std::string_view> rest) {
    // Extra text makes the whole line unknown: "uptime now" is refused, while "uptime " works
    // because the line is trimmed before it is split.
    if (rest) return false;
    body();
    return true;
}

// Declared ahead because cmd_help is an entry in the command table, while the body of help_text
// reads that table.
std::string help_text();

void cmd_help() { write(help_text()); }

void cmd_setup() { setup_then_console(); }

void cmd_board() {
    write(board_name_line());
    write("\n");
}

bool cmd_curl_line(std::optional<std::string_view> rest) {
    if (!rest) return false;
    cmd_curl(shell_trim(*rest));
    return true;
}

bool cmd_veskfu_line(std::optional<std::string_view> rest) {
    cmd_veskfu(rest ? shell_trim(*rest) : std::string_view{});
    return true;
}

bool cmd_sd_line(std::optional<std::string_view> rest) {
    if (!rest) {
        call_storage_mount();
    } else if (*rest == "format") {
        // The match is exact and the text untrimmed, so "sd  format" with two spaces is refused
        // rather than run.
        call_sd_format();
    } else {
        return false;
    }
    return true;
}

bool cmd_ls_line(std::optional<std::string_view> rest) {
    cmd_ls(rest ? shell_trim(*rest) : std::string_view{});
    return true;
}

bool cmd_cat_line(std::optional<std::string_view> rest) {
    if (!rest) return false;
    cmd_cat(shell_trim(*rest));
    return true;
}

bool cmd_hdmiaudio_line(std::optional<std::string_view> rest) {
    // Lets through only one character, 0 or 1, so the subtraction below can give no other port
    // number.
    if (rest && *rest != "0" && *rest != "1") return false;
    // Choosing a port plays the test tone there itself.
    if (rest) call_hdmi_audio_select((*rest)[0] - '0');
    else call_hdmi_tone_test();
    return true;
}

bool cmd_vesk_line(std::optional<std::string_view> rest) {
    shell_lang_cmd(rest ? shell_trim(*rest) : std::string_view{});
    return true;
}

bool cmd_echo_line(std::optional<std::string_view> rest) {
    if (!rest) return false;
    // Printed untrimmed, so additional spaces after the name are kept: "echo  a" prints " a".
    write(*rest);
    write("\n");
    return true;
}

// The commands in the order `help` lists them.
constexpr ShellCommand kCommands[] = {
    {"help", alone<cmd_help>, "help"},
    {"apps", alone<cmd_apps>, "apps"},
    {"", nullptr, "<app name>"},
    {"setup", alone<cmd_setup>, "setup"},
    {"uptime", alone<cmd_uptime>, "uptime"},
    {"board", alone<cmd_board>, "board"},
    {"usb", alone<call_rp1_usb_probe>, "usb"},
    {"wifi", alone<call_wifi_probe>, "wifi"},
    {"net", alone<cmd_net>, "net"},
    {"dhcp", alone<cmd_dhcp>, "dhcp"},
    {"curl", cmd_curl_line, "curl <url>"},
    {"veskfu", cmd_veskfu_line, "veskfu install <name>"},
    {"sd", cmd_sd_line, "sd [format]"},
    {"ls", cmd_ls_line, "ls [path]"},
    {"cat", cmd_cat_line, "cat <file>"},
    {"hdmiaudio", cmd_hdmiaudio_line, "hdmiaudio [0|1]"},
    {"vesk", cmd_vesk_line, "vesk run <file> [args] | eval <src> | demo | list"},
    {"echo", cmd_echo_line, "echo <text>"},
};

constexpr auto kCommandNames = [] {
    std::array<NameEntry<uint8_t>, std::size(kCommands)> t{};
    // The id is the row's position in kCommands, so it still finds the right handler after the
    // names are sorted. Being 8 bits wide, it allows at most 256 rows.
    for (size_t i = 0; i < t.size(); i++) t[i] = {kCommands[i].name, static_cast<uint8_t>(i)};
    return sorted_names(t);
}();

std::string help_text() {
    std::string out = "commands: ";
    for (size_t i = 0; i < std::size(kCommands); i++) {
        // A comma goes before every entry but the first; help-only rows are listed like the
        // others.
        if (i) out += ", ";
        out += kCommands[i].help;
    }
    out += "\n";
    return out;
}

}  // namespace

std::string_view shell_trim(std::string_view s) {
    // Newlines are not counted as blanks. The result is a view into the caller's text, not a copy,
    // so that text must outlive it.
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

std::optional<std::string_view> strip_cat(std::string_view line) {
    // The space is required: "cat" alone gives none, while "cat " gives an empty text.
    if (!line.starts_with("cat ")) return std::nullopt;
    return line.substr(4);
}

void shell_lang_cmd(std::string_view text) {
    auto [sub, rest] = split_word(text);
    if (sub.empty() || sub == "help") {
        write(kLangHelp);
    } else if (sub == "run") {
        std::vector<std::string> pieces;
        for (std::string_view r = rest; !r.empty();) {
            size_t sp = r.find(' ');
            std::string_view piece = r.substr(0, sp);
            // Runs of spaces produce empty pieces, which are dropped: "a.vesk  1 2" becomes
            // "a.vesk", "1" and "2". There is no quoting, so an argument cannot contain a space.
            if (!piece.empty()) pieces.emplace_back(piece);
            r = sp == std::string_view::npos ? std::string_view{} : r.substr(sp + 1);
        }
        if (pieces.empty()) {
            write("usage: vesk run <file.vesk> [args]\n");
            return;
        }
        // The first piece is the path; the program receives only the pieces after it, possibly
        // none.
        std::optional<std::string> error = call_run_path(pieces[0], std::span<const std::string>(pieces).subspan(1));
        print_error(error);
        // The card hint is added only when the run failed and run_entry finds nothing for the
        // path.
        if (error && !run_entry(pieces[0])) say_no_card("vesk run");
    } else if (sub == "eval") {
        // The source is passed on as one piece, with its inner spaces kept.
        print_error(call_run_source(rest));
    } else if (sub == "demo") {
        print_error(call_run_source(demo_source()));
    } else if (sub == "list") {
        for (uint32_t i = 0; i < embedded_count(); i++) {
            const std::string& p = embedded_row(i).path;
            // Embedded files of other kinds are passed over.
            if (p.ends_with(".vesk")) {
                write(p);
                write("\n");
            }
        }
    } else {
        write("vesk: unknown subcommand (vesk help)\n");
    }
}

void shell_exec(std::string_view raw) {
    std::string_view line = shell_trim(raw);
    if (line.empty()) return;
    size_t space = line.find(' ');
    // Never empty, because the trimmed line starts with a non-blank character; the table's
    // nameless row is therefore not looked up. Without a space, substr takes the whole line.
    std::string_view word = line.substr(0, space);
    std::optional<std::string_view> rest;
    // Stays none when the word stands alone. When set it holds at least one non-blank character,
    // because trailing blanks are already gone.
    if (space != std::string_view::npos) rest = line.substr(space + 1);
    const NameEntry<uint8_t>* e = find_name(kCommandNames, word.data(), word.size());
    // An unknown name and a refused argument share the message below, which repeats the whole
    // trimmed line.
    if (e && kCommands[e->id].run(rest)) return;
    write("unknown command: ");
    write(line);
    write("\n");
}

}  // namespace desktop
