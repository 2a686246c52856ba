#pragma once
// The project document: the pretty JSON text of a ProjectDoc, and reading one back
// with the checks, messages and normalisation of a load.
#include <string>
#include <string_view>

#include "daw/project.h"

namespace daw {

std::string project_to_json(const ProjectDoc& p);
// The document of the global project.
std::string project_to_json();

// Reads and normalises a document. False with "MESSAGE at line L column C" in `error`.
bool project_parse(std::string_view text, ProjectDoc& out, std::string& error);
// The normalisation of a load (tempo, tempo map, loop end, master level, and floats
// beyond single precision held at its largest value).
void project_normalise(ProjectDoc& p);

// Reads the file at path and, when it is a document, installs it as the global project
// and updates the workstation state; otherwise the error text ("PATH: not found",
// "PATH: MESSAGE at line L column C") and nothing changed.
bool project_from_json(std::string_view path, std::string& error);

}  // namespace daw
