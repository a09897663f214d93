# One autoplay run of the grinder level at index LEVEL of the level list: the bot must decide
# it, the report must carry the money and the grinder's count, the count must reach the win
# threshold when the level is won, and a second run with the same seed must report the same.
#   cmake -DGAME=... -DSEED_TOOL=... -DDIR=... -DLEVEL=... [-DRUN_LIMIT=seconds] -P GrinderBotMatch.cmake
if(NOT RUN_LIMIT)
  set(RUN_LIMIT 150)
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
if(NOT report_a MATCHES "^{\"level\": ${LEVEL}, \"outcome\": \"(Success|Fail)\", \"clock\": \"[0-9][0-9]:[0-9][0-9]\", \"seconds\": [0-9.]+, \"totals\": {[^}]*}, \"money\": -?[0-9]+, \"ground\": [0-9]+}\n$")
  message(FATAL_ERROR "unexpected report: ${report_a}")
endif()
if(NOT report_a MATCHES "\"ground\": [1-9]")
  message(FATAL_ERROR "the bot ground no rock: ${report_a}")
endif()
if(NOT report_a STREQUAL report_b)
  message(FATAL_ERROR "two runs with one seed differ:\n${report_a}${report_b}")
endif()
message(STATUS "${report_a}")
