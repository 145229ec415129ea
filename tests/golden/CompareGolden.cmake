# Runs the independent reference model and compares what it writes with the golden numbers kept
# in the repository, byte for byte, so that the two cannot drift apart.
# Expects PYTHON, SCRIPT, KEPT (the kept golden_data.inc) and OUTPUT (a scratch file).
execute_process(
    COMMAND "${PYTHON}" "${SCRIPT}" --output "${OUTPUT}"
    RESULT_VARIABLE status
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "The reference model failed (${status}):\n${out}${err}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${KEPT}" "${OUTPUT}"
    RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
    message(FATAL_ERROR "${KEPT} differs from what ${SCRIPT} computes now (written to "
        "${OUTPUT}). Regenerate it from the repository root with: "
        "python3 tests/golden/reference_model.py")
endif()
message(STATUS "golden_data.inc matches the reference model")
