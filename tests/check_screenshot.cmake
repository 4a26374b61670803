# Takes a screenshot of one scene through the game binary and fails unless the picture is more than one colour.
# -DGAME=… -DCHECK=… -DSCENE=… -DOUT=…
# Each screenshot saves into a folder of its own: copies of the game sharing one folder save one at a time.
file(MAKE_DIRECTORY ${OUT}.save)
execute_process(COMMAND ${GAME} --log warn --save ${OUT}.save/progress.json --screenshot ${OUT} --scene ${SCENE}
                        --frames 30 --window 320x180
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
