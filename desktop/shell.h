#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace desktop {

// The console's command line: one line in, its output on the console.

inline constexpr const char* kShellPrompt = "veskos$ ";

void shell_exec(std::string_view line);
// The `vesk` command with the text after "vesk", trimmed.
void shell_lang_cmd(std::string_view text);
// The text after a leading "cat ", or none.
std::optional<std::string_view> strip_cat(std::string_view line);

// Leading and trailing tabs, carriage returns and spaces removed.
std::string_view shell_trim(std::string_view s);

}  // namespace desktop
