# cmake -DROOT=<source tree> -P CheckGameIncludes.cmake
# The UI toolkit (game/UI) stands below the subsystems: it includes only game/Core, game/Audio, game/Locale,
# game/Config, its own folder and engine/. Refuses any other include of ours found in game/UI.
set(allowed game/UI game/Core game/Audio game/Locale game/Config engine)

file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/game/UI/*.h ${ROOT}/game/UI/*.hpp ${ROOT}/game/UI/*.cpp
     ${ROOT}/game/UI/*.c)
if(NOT files)
  message(FATAL_ERROR "no files under ${ROOT}/game/UI")
endif()

set(failures 0)
list(LENGTH files checked)
foreach(f IN LISTS files)
  file(STRINGS ${ROOT}/${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
    # Only the tree's own folders count; a header beside the file or of a library has no folder of ours.
    if(NOT header MATCHES "^(game|engine|platform|services|app|tests|tools|bench)/")
      continue()
    endif()
    set(ok FALSE)
    foreach(a IN LISTS allowed)
      string(LENGTH "${a}/" n)
      string(SUBSTRING "${header}" 0 ${n} head)
      if(head STREQUAL "${a}/")
        set(ok TRUE)
        break()
      endif()
    endforeach()
    if(NOT ok)
      message(SEND_ERROR "${f}: includes \"${header}\"; game/UI includes only ${allowed}")
      math(EXPR failures "${failures} + 1")
    endif()
  endforeach()
endforeach()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} include(s) of game/UI reach above the toolkit")
endif()
message(STATUS "${checked} files of game/UI include only the toolkit's own layers")
