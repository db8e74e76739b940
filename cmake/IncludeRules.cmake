# The pieces both include checks share (CheckIncludes.cmake for the modules, CheckGameIncludes.cmake for
# game/UI): which headers a file includes, and whether a path lies in one of a list of folders.

# quoted_includes(<file> <out>): the headers the file includes with "...", in order.
function(quoted_includes file out)
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  set(headers)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
    list(APPEND headers "${header}")
  endforeach()
  set(${out} ${headers} PARENT_SCOPE)
endfunction()

# path_under(<path> <out> <folder>...): the first folder the path lies in, or "" (a folder names its
# whole first parts: game/UI holds game/UI/Pages.h, not game/UIKit.h).
function(path_under path out)
  foreach(d IN LISTS ARGN)
    string(LENGTH "${d}/" n)
    string(SUBSTRING "${path}" 0 ${n} head)
    if(head STREQUAL "${d}/")
      set(${out} "${d}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()
