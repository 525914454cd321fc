#pragma once
// The version of the program, one number for both programs, the package, the About text
// and the figure notes. It is the project's version in CMakeLists.txt.
#include <string_view>

namespace geo {

std::string_view ProgramVersion();

}  // namespace geo
