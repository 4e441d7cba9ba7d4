cmake_policy(SET CMP0057 NEW)
# Fails when a source file under SRC includes a header of a folder that comes
# later in the layer order, or of a sibling folder of the same layer.
#   cmake -DSRC=<src folder> -P CheckLayers.cmake
# Layer of each folder; folders sharing a layer may not include each other.
set(LAYER_platform 0)
set(LAYER_core 1)
set(LAYER_script 2)
set(LAYER_formats 3)
set(LAYER_editing 4)
set(LAYER_player 4)
set(LAYER_bilingual 4)
set(LAYER_effects 4)
set(LAYER_batch 5)
set(LAYER_editor 6)
set(LAYER_commands 7)
set(LAYER_shell 8)
set(LAYER_ui 9)
set(LAYER_app 10)
# Inside commands/ and ui/ each subfolder is a unit of its own. Command areas
# are siblings; in ui/, common comes below the areas and shell above them.
set(SUBFOLDERED commands ui)
set(SUBLAYER_ui_common 0)
set(SUBLAYER_ui_shell 2)
set(SUBLAYER_DEFAULT 1)

# Includes that still run against the order while the window's dialogs move
# to narrow interfaces; this list only shrinks.
set(KNOWN_EXCEPTIONS
  "ui/find/FindTools.cpp>ui/shell" "ui/script/DialogFieldsPanel.cpp>ui/shell"
  "ui/time/TimelineForms.cpp>ui/shell" "ui/time/RetimeForms.cpp>ui/shell"
  "ui/time/ExcludeForm.cpp>ui/shell" "ui/script/StyleEditForm.cpp>ui/shell"
  "ui/script/StyleEditForm.cpp>ui/player" "ui/script/SearchScriptForm.cpp>ui/shell"
  "ui/script/ScriptHeadForms.cpp>ui/shell" "ui/script/EffectForm.cpp>ui/shell"
  "ui/player/VideoPlayForm.cpp>ui/shell" "ui/player/VideoMaskForm.cpp>ui/shell"
  "ui/player/PreviewVideoWindow.cpp>ui/shell" "ui/player/PlayerTools.cpp>ui/shell"
  "ui/player/PlayTab.cpp>ui/shell")

get_filename_component(SRC "${SRC}" ABSOLUTE)
if(NOT SRC)
  message(FATAL_ERROR "SRC not set")
endif()

# The unit of a path below src/ ("commands/edit/X.h" -> "commands/edit").
function(unit_of path out)
  string(REGEX MATCH "^[^/]+" top "${path}")
  if(top IN_LIST SUBFOLDERED)
    string(REGEX MATCH "^[^/]+/[^/]+/" sub "${path}")
    if(sub)
      string(REGEX REPLACE "/$" "" sub "${sub}")
      set(${out} "${sub}" PARENT_SCOPE)
      return()
    endif()
  endif()
  set(${out} "${top}" PARENT_SCOPE)
endfunction()

function(sublayer_of unit out)
  string(REPLACE "/" "_" key "${unit}")
  if(DEFINED SUBLAYER_${key})
    set(${out} ${SUBLAYER_${key}} PARENT_SCOPE)
  else()
    set(${out} ${SUBLAYER_DEFAULT} PARENT_SCOPE)
  endif()
endfunction()

file(GLOB_RECURSE files "${SRC}/*.h" "${SRC}/*.cpp")
set(violations 0)
foreach(file ${files})
  file(RELATIVE_PATH rel "${SRC}" "${file}")
  string(REGEX MATCH "^[^/]+" from "${rel}")
  if(NOT DEFINED LAYER_${from})
    message(SEND_ERROR "${rel}: folder '${from}' has no place in the layer order")
    math(EXPR violations "${violations} + 1")
    continue()
  endif()
  unit_of("${rel}" fromUnit)
  file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[a-z]+/")
  foreach(line ${includes})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" target "${line}")
    string(REGEX MATCH "^[^/]+" to "${target}")
    if(NOT DEFINED LAYER_${to})
      continue()
    endif()
    unit_of("${target}" toUnit)
    if(toUnit STREQUAL fromUnit)
      continue()
    endif()
    set(wrong FALSE)
    if(to STREQUAL from)
      # Two units of commands/ or ui/.
      sublayer_of("${fromUnit}" fromSub)
      sublayer_of("${toUnit}" toSub)
      if(NOT toSub LESS fromSub)
        set(wrong TRUE)
      endif()
    elseif(NOT LAYER_${to} LESS LAYER_${from})
      set(wrong TRUE)
    endif()
    if(wrong AND "${rel}>${toUnit}" IN_LIST KNOWN_EXCEPTIONS)
      set(wrong FALSE)
    endif()
    if(wrong)
      message(SEND_ERROR "${rel}: ${fromUnit} may not include ${toUnit} (${line})")
      math(EXPR violations "${violations} + 1")
    endif()
  endforeach()
endforeach()
if(violations GREATER 0)
  message(FATAL_ERROR "${violations} include(s) run against the layer order")
endif()
