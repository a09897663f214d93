# One autoplay match on the level at index LEVEL of the level list (its scene SCENE): it must be
# decided and reported under that scene's name, no rival may have chased one block for more than
# 15 s or ended the match off the arena, and a second run with the same seed must report the
# same line. In an arena every hole must have scored by the end (the rivals deliver too); in a
# grinder level (its report carries the money) the bot must have ground rocks.
#   cmake -DGAME=... -DSEED_TOOL=... -DDIR=... -DLEVEL=... -DSCENE=... [-DRUN_LIMIT=seconds]
#         -P BotMatch.cmake
if(NOT RUN_LIMIT)
  set(RUN_LIMIT 200)
endif()
file(REMOVE_RECURSE ${DIR})
foreach(run a b)
  execute_process(COMMAND ${SEED_TOOL} ${DIR}/${run} ${LEVEL} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "seed_level failed (${rc})")
  endif()
  execute_process(COMMAND ${GAME} --headless --autoplay --levels 1 --seed 11 --log-level error
                          --data-dir ${DIR}/${run} --report ${DIR}/${run}/report.jsonl
                  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET TIMEOUT ${RUN_LIMIT})
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the autoplay run exited with ${rc}")
  endif()
  file(READ ${DIR}/${run}/report.jsonl report_${run})
endforeach()
if(NOT report_a MATCHES "^{\"level\": ${LEVEL}, \"scene\": \"${SCENE}\", \"outcome\": \"(Success|Fail)\", \"clock\": \"[0-9][0-9]:[0-9][0-9]\", \"seconds\": [0-9.]+, \"totals\": {\"Orange\": [0-9]+, \"Purple\": [0-9]+, \"Green\": [0-9]+, \"Blue\": [0-9]+}(, \"money\": -?[0-9]+, \"ground\": [0-9]+)?, \"rivals\": {\"longestChase\": ([0-9.]+), \"offArena\": ([0-9]+)}}\n$")
  message(FATAL_ERROR "unexpected report: ${report_a}")
endif()
set(chase ${CMAKE_MATCH_3})
set(off ${CMAKE_MATCH_4})
if(report_a MATCHES "\"money\": ")
  if(NOT report_a MATCHES "\"ground\": [1-9]")
    message(FATAL_ERROR "the bot ground no rock: ${report_a}")
  endif()
elseif(NOT report_a MATCHES "\"totals\": {\"Orange\": [1-9][0-9]*, \"Purple\": [1-9][0-9]*, \"Green\": [1-9][0-9]*, \"Blue\": [1-9][0-9]*}")
  message(FATAL_ERROR "a hole did not score: ${report_a}")
endif()
if(chase GREATER 15)
  message(FATAL_ERROR "a rival chased one block for ${chase} s: ${report_a}")
endif()
if(NOT off EQUAL 0)
  message(FATAL_ERROR "${off} rivals ended the match off the arena: ${report_a}")
endif()
if(NOT report_a STREQUAL report_b)
  message(FATAL_ERROR "two runs with one seed differ:\n${report_a}${report_b}")
endif()
message(STATUS "${report_a}")
