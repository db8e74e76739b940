# cmake -DROOT=<source tree> -P CheckGameIncludes.cmake
# The UI toolkit (game/UI) stands below the subsystems: it includes only game/Core, game/Audio, game/Locale,
# game/Config, its own folder and engine/. Refuses any other include of ours found in game/UI.
include(${CMAKE_CURRENT_LIST_DIR}/IncludeRules.cmake)

set(allowed game/UI game/Core game/Audio game/Locale game/Config engine)

file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/game/UI/*.h ${ROOT}/game/UI/*.hpp ${ROOT}/game/UI/*.cpp
     ${ROOT}/game/UI/*.c)
if(NOT files)
  message(FATAL_ERROR "no files under ${ROOT}/game/UI")
endif()

set(failures 0)
list(LENGTH files checked)
foreach(f IN LISTS files)
  quoted_includes(${ROOT}/${f} headers)
  foreach(header IN LISTS headers)
    # Only the tree's own folders count; a header beside the file or of a library has no folder of ours.
    if(NOT header MATCHES "^(game|engine|platform|services|app|tests|tools|bench)/")
      continue()
    endif()
    path_under("${header}" ok ${allowed})
    if(ok STREQUAL "")
      message(SEND_ERROR "${f}: includes \"${header}\"; game/UI includes only ${allowed}")
      math(EXPR failures "${failures} + 1")
    endif()
  endforeach()
endforeach()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} include(s) of game/UI reach above the toolkit")
endif()
message(STATUS "${checked} files of game/UI include only the toolkit's own layers")
