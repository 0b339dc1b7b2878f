// What this build is: the project's version and the short commit of the source tree it was
// built from ("unknown" without the tree's git history). The definitions are written at build
// time by build_version.cmake.
#pragma once

extern const char* const BUILD_VERSION;  // "1.0.0"
extern const char* const BUILD_COMMIT;   // "abc1234" or "unknown"
