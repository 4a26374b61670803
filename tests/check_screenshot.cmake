# Takes a screenshot of one scene through the game binary and fails unless the picture is more than one colour.
# -DGAME=… -DCHECK=… -DSCENE=… -DOUT=… (its folder keeps the run's progress file, one folder per scene)
# Under the sanitizers, Mesa's shader compiler mixes new and free and leaves blocks at exit: not ours to report.
# Set whether or not the caller gave options, so a plain ctest over the sanitize build agrees with ./test.
set(ENV{ASAN_OPTIONS} "$ENV{ASAN_OPTIONS}:alloc_dealloc_mismatch=0:detect_leaks=0")
get_filename_component(dir ${OUT} DIRECTORY)
file(MAKE_DIRECTORY ${dir})
# -DRUN=… instead of SCENE: the options of the run to picture, separated by "|".
if(DEFINED RUN)
  string(REPLACE "|" ";" where "${RUN}")
  set(SCENE "${RUN}")
else()
  set(where --scene ${SCENE} --frames 30)
endif()
execute_process(COMMAND ${GAME} --log warn --save ${OUT}.progress.json --screenshot ${OUT} ${where} --window 320x180
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "screenshot of ${SCENE} failed (${rc}):\n${out}${err}")
endif()
if(err)
  message(FATAL_ERROR "screenshot of ${SCENE} logged:\n${err}")
endif()
execute_process(COMMAND ${CHECK} ${OUT} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${err}")
endif()
