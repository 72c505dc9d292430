#pragma once

#include <string>
#include <vector>

namespace platform {

// The program's arguments after its name, in UTF-8. Windows hands `main` its arguments in the
// ANSI code page, which cannot spell most file names: there they come from the wide command line.
std::vector<std::string> ProgramArguments(int argc, char** argv);

}  // namespace platform
