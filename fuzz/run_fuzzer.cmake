# Runs one fuzzer for a bounded number of inputs from a fresh scratch corpus plus the seeds,
# so that every run starts alike and the scratch corpus never grows from run to run.
# cmake -DFUZZER=<exe> -DWORK_DIR=<scratch> -DSEED_DIR=<built seeds> -DKEPT_DIR=<kept seeds>
#       -DRUNS=<n> -DMAX_TIME=<s> -P run_fuzzer.cmake
# Seed folders that do not exist are left out.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(seeds)
foreach(dir "${SEED_DIR}" "${KEPT_DIR}")
  if(IS_DIRECTORY "${dir}")
    list(APPEND seeds ${dir})
  endif()
endforeach()
execute_process(
  COMMAND ${FUZZER} -runs=${RUNS} -max_total_time=${MAX_TIME} -rss_limit_mb=2048
          -artifact_prefix=${WORK_DIR}/../ ${WORK_DIR} ${seeds}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${FUZZER} failed (${result}); the input is saved next to ${WORK_DIR}")
endif()
