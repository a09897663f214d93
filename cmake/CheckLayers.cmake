# The one-way layers, checked over a source tree (cmake -DROOT=<tree> -P CheckLayers.cmake):
#   engine/ includes nothing of game/;
#   the game's framework (game/Managers, game/Utility, game/Extensions, game/Data) includes no
#   header of the content (game/Arena, game/Grinder, game/Fixtures, game/Visual, game/Authoring).
# Every offending include is reported as "file:line: ..."; the run fails when there is one.
if(NOT ROOT)
  message(FATAL_ERROR "CheckLayers: pass -DROOT=<source tree>")
endif()

set(_content "Arena|Grinder|Fixtures|Visual|Authoring")
set(_violations 0)

# Reports the includes of `files` that match `pattern`, as `what`.
function(_check_includes files pattern what)
  foreach(_file IN LISTS files)
    file(STRINGS "${_file}" _lines)
    set(_n 0)
    foreach(_line IN LISTS _lines)
      math(EXPR _n "${_n} + 1")
      if(_line MATCHES "^[ \t]*#[ \t]*include[ \t]*[\"<]${pattern}")
        file(RELATIVE_PATH _rel "${ROOT}" "${_file}")
        string(STRIP "${_line}" _line)
        message("${_rel}:${_n}: ${what}: ${_line}")
        math(EXPR _violations "${_violations} + 1")
      endif()
    endforeach()
  endforeach()
  set(_violations ${_violations} PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE _engine "${ROOT}/engine/*.hpp" "${ROOT}/engine/*.cpp" "${ROOT}/engine/*.h")
_check_includes("${_engine}" "game/" "the engine includes the game")

foreach(_dir Managers Utility Extensions Data)
  file(GLOB_RECURSE _framework "${ROOT}/game/${_dir}/*.hpp" "${ROOT}/game/${_dir}/*.cpp"
       "${ROOT}/game/${_dir}/*.h")
  _check_includes("${_framework}" "(game/|(\\.\\./)+)(${_content})/"
                  "the framework (game/${_dir}) includes a content header")
endforeach()

if(_violations GREATER 0)
  message(FATAL_ERROR "CheckLayers: ${_violations} include(s) against the layers")
endif()
message("CheckLayers: the layers run one way")
