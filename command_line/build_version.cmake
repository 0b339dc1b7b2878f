# Writes the definitions of build_version.h into OUTPUT: VERSION, and the short commit of the
# source tree SOURCE_DIR, or "unknown" where git or the tree's history is missing (a tree
# unpacked from an archive). The file is written only when its text changes, so a build of an
# unchanged tree compiles nothing again.
#
#   cmake -DSOURCE_DIR=<tree> -DVERSION=<x.y.z> -DOUTPUT=<file> -P build_version.cmake
set(commit unknown)
# .git is a folder in a clone and a file in a worktree; without it, git would answer for
# whatever repository lies above the tree.
if(EXISTS "${SOURCE_DIR}/.git")
  find_program(GIT_PROGRAM git)
  if(GIT_PROGRAM)
    execute_process(COMMAND "${GIT_PROGRAM}" rev-parse --short=7 HEAD
      WORKING_DIRECTORY "${SOURCE_DIR}"
      RESULT_VARIABLE status
      OUTPUT_VARIABLE head
      OUTPUT_STRIP_TRAILING_WHITESPACE
      ERROR_QUIET)
    if(status EQUAL 0 AND head MATCHES "^[0-9a-f]+$")
      set(commit "${head}")
    endif()
  endif()
endif()

set(text "// Written by command_line/build_version.cmake at build time.
#include \"command_line/build_version.h\"

const char* const BUILD_VERSION = \"${VERSION}\";
const char* const BUILD_COMMIT = \"${commit}\";
")
set(old "")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUTPUT}" "${text}")
endif()
