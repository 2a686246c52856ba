#pragma once
// The commit of the one-line text prompt: applies the text by the prompt's kind.
#include <string_view>

namespace editor {

void text_submit(std::string_view kind, std::string_view value);

}  // namespace editor
