// The compile step: source text to IrProgram, through lexer, parser, module loader and
// lowering, with the synthesized "__main__" that stores the globals and runs the entry.
#pragma once
#include <string>
#include <string_view>
#include <variant>

#include "lang/ir.h"

namespace lang {

struct CompileResult {
    bool ok = false;
    IrProgram program;
    std::string error;
};

CompileResult compile_program(std::string_view source, const std::string& module_root);

}  // namespace lang
