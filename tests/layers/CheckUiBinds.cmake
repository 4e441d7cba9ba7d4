cmake_policy(SET CMP0057 NEW)
# Fails when a source file under SRC/ui binds a command to an action record:
# a command is bound in its area's registration (commands/, editor/,
# shell/); a window only hosts what the command asks of it.
#   cmake -DSRC=<src folder> [-DPENDING=<file,file>] -P CheckUiBinds.cmake
# PENDING names the ui files that still bind, to be moved; a listed file
# that no longer binds fails too, so the list only shrinks.
get_filename_component(SRC "${SRC}" ABSOLUTE)
if(NOT SRC)
  message(FATAL_ERROR "SRC not set")
endif()
string(REPLACE "," ";" PENDING "${PENDING}")

file(GLOB_RECURSE files "${SRC}/ui/*.h" "${SRC}/ui/*.cpp")
set(violations 0)
set(binding "")
foreach(file ${files})
  file(RELATIVE_PATH rel "${SRC}" "${file}")
  file(STRINGS "${file}" lines REGEX "(Actions\\.Bind\\(|\\.Bind\\([ \t]*ActionId)")
  set(found FALSE)
  foreach(line ${lines})
    # Comments may name the call.
    if(NOT line MATCHES "^[ \t]*//")
      set(found TRUE)
    endif()
  endforeach()
  if(found)
    list(APPEND binding "${rel}")
    if(NOT rel IN_LIST PENDING)
      message(SEND_ERROR "${rel}: binds an action; bind it in its area's registration and host the window's part")
      math(EXPR violations "${violations} + 1")
    endif()
  endif()
endforeach()
foreach(rel ${PENDING})
  if(NOT rel IN_LIST binding)
    message(SEND_ERROR "${rel}: binds no action any more; take it off the pending list")
    math(EXPR violations "${violations} + 1")
  endif()
endforeach()
if(violations GREATER 0)
  message(FATAL_ERROR "${violations} ui file(s) out of step with the rule that ui binds no action")
endif()
