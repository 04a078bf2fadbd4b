# Run at every build (cmake -P): writes the header that names the programs'
# version, the project's VERSION plus the commit the tree was built from when
# git knows it ("-modificado" after it when the tree differs from it). The
# file is rewritten only when its text changes, so an unchanged tree
# recompiles nothing.
#   -DORIGEM=<source root> -DDESTINO=<header> -DVERSAO=<project version>
set(NORVA_COMMIT "")
find_program(GIT_PROGRAM git)
if(GIT_PROGRAM)
  execute_process(COMMAND ${GIT_PROGRAM} -C ${ORIGEM} rev-parse --short=12 HEAD
    OUTPUT_VARIABLE NORVA_COMMIT OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE git_result)
  if(NOT git_result EQUAL 0)
    set(NORVA_COMMIT "")
  else()
    # A tree with uncommitted changes is not that commit: it says so.
    execute_process(COMMAND ${GIT_PROGRAM} -C ${ORIGEM} diff --quiet HEAD --
      RESULT_VARIABLE dirty ERROR_QUIET)
    if(NOT dirty EQUAL 0)
      string(APPEND NORVA_COMMIT "-modificado")
    endif()
  endif()
endif()
file(CONFIGURE OUTPUT ${DESTINO} CONTENT [[
#pragma once
// Generated at build time from the project's version and the git commit.
#define NORVA_VERSAO "@VERSAO@"
#define NORVA_COMMIT "@NORVA_COMMIT@"
]] @ONLY)
