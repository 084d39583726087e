# Run by CTest before the tests (from the include file pv_test writes): lists a GoogleTest program's cases
# and writes the CTest tests for them into PV_CTEST_FILE.
#
# PV_GROUPS holds "filter|label|grouped" entries. A grouped entry becomes one CTest test per test suite,
# running that suite's selected cases in one process: a sanitizer build spends a quarter of a second
# starting a test program, more than most unit cases take. Any other entry becomes one test per case.
# Disabled cases stay one test each, marked disabled, so CTest lists them as not run.
#
# Inputs: PV_EXECUTABLE, PV_WORKING_DIR, PV_CTEST_FILE, PV_TIMEOUT (seconds for one case), PV_GROUPS,
# PV_PROPERTIES (more properties for every test).

# CTest reads this without a project, so without the policies of this CMake.
cmake_policy(PUSH)
cmake_policy(VERSION 3.25)

function(pv_quote out text)
    set(${out} "[==[${text}]==]" PARENT_SCOPE)
endfunction()

# The cases `filter` selects, as "Suite.Case" entries in the program's order.
function(pv_list_cases out filter)
    set(args)
    if(NOT filter STREQUAL "")
        set(args "--gtest_filter=${filter}")
    endif()
    execute_process(COMMAND "${PV_EXECUTABLE}" --gtest_list_tests --gtest_also_run_disabled_tests ${args}
                    WORKING_DIRECTORY "${PV_WORKING_DIR}" TIMEOUT 60
                    OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "Listing the cases of ${PV_EXECUTABLE} failed (${result}):\n${output}${errors}")
    endif()
    # Suites and cases are C++ names with '/' and digits for parameters: no list separators.
    string(REPLACE "\n" ";" lines "${output}")
    set(cases)
    set(suite)
    foreach(line IN LISTS lines)
        string(REGEX REPLACE " *#.*$" "" line "${line}")
        if(line MATCHES "^  +([^ ]+)$")
            list(APPEND cases "${suite}.${CMAKE_MATCH_1}")
        elseif(line MATCHES "^([^ ]+)\\.$")
            set(suite "${CMAKE_MATCH_1}")
        endif()
    endforeach()
    set(${out} "${cases}" PARENT_SCOPE)
endfunction()

set(script "")
macro(pv_add name filter label timeout disabled)
    pv_quote(quoted_name "${name}")
    pv_quote(quoted_exe "${PV_EXECUTABLE}")
    pv_quote(quoted_filter "--gtest_filter=${filter}")
    string(APPEND script "add_test(${quoted_name} ${quoted_exe} ${quoted_filter} --gtest_also_run_disabled_tests)\n")
    set(properties "WORKING_DIRECTORY [==[${PV_WORKING_DIR}]==] TIMEOUT ${timeout} LABELS ${label}")
    if(${disabled})
        string(APPEND properties " DISABLED TRUE")
    endif()
    foreach(property IN LISTS PV_PROPERTIES)
        string(APPEND properties " ${property}")
    endforeach()
    string(APPEND script "set_tests_properties(${quoted_name} PROPERTIES ${properties})\n")
endmacro()

foreach(group IN LISTS PV_GROUPS)
    string(REPLACE "|" ";" parts "${group}")
    list(GET parts 0 filter)
    list(GET parts 1 label)
    list(GET parts 2 grouped)
    pv_list_cases(cases "${filter}")
    set(suites)
    foreach(case IN LISTS cases)
        string(REGEX REPLACE "\\.[^.]*$" "" suite "${case}")
        if(case MATCHES "(^|[./])DISABLED_")
            pv_add("${case}" "${case}" ${label} ${PV_TIMEOUT} TRUE)
        elseif(grouped)
            string(MAKE_C_IDENTIFIER "${suite}" key)
            if(NOT DEFINED members_${key})
                list(APPEND suites "${suite}")
            endif()
            list(APPEND members_${key} "${case}")
        else()
            pv_add("${case}" "${case}" ${label} ${PV_TIMEOUT} FALSE)
            # A single case may say it skipped itself; in a group, the others' results count.
            string(APPEND script "set_tests_properties([==[${case}]==] PROPERTIES SKIP_REGULAR_EXPRESSION [==[\\[  SKIPPED \\]]==])\n")
        endif()
    endforeach()
    foreach(suite IN LISTS suites)
        string(MAKE_C_IDENTIFIER "${suite}" key)
        list(LENGTH members_${key} count)
        list(JOIN members_${key} ":" filter)
        if(count EQUAL 1)
            set(name "${filter}")
        else()
            set(name "${suite}")
        endif()
        # Each case keeps the whole limit of its own; the rest of the suite's cases are unit cases of
        # seconds.
        math(EXPR timeout "${PV_TIMEOUT} + 60 * (${count} - 1)")
        pv_add("${name}" "${filter}" ${label} ${timeout} FALSE)
        unset(members_${key})
    endforeach()
endforeach()
file(WRITE "${PV_CTEST_FILE}" "${script}")
cmake_policy(POP)
