#include "base/version.h"

// Defined for this file alone by src/base/CMakeLists.txt, so that a new version rebuilds
// one file and nothing else.
#ifndef GEODRAW_VERSION
#error "GEODRAW_VERSION must be defined by the build"
#endif

namespace geo {

std::string_view ProgramVersion() { return GEODRAW_VERSION; }

}  // namespace geo
