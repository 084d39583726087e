# Build rules shared by every folder: compile flags, third-party imports and the
# pv_* functions that turn a folder into a library, program, test or benchmark.

option(PV_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(PV_TESTS "Build the tests and the benchmarks (OFF: the programs, stand-ins and data only)" ON)
set(PV_DIST_DIR ${CMAKE_BINARY_DIR}/dist)
set(PV_BIN_DIR ${CMAKE_BINARY_DIR}/bin)
file(MAKE_DIRECTORY ${PV_DIST_DIR} ${PV_BIN_DIR})

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
    set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "" FORCE)
endif()

# Shooter and watcher must simulate alike: no contraction, no fast-math, no -march=native.
add_compile_options(-ffp-contract=off -Wall -Wextra -Wno-missing-field-initializers -Werror)
if(PV_SANITIZE)
    # Line tables are all a sanitizer report needs; full debug info only slows the test build.
    add_compile_options(-g1 -fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined,float-cast-overflow)
    add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()

# The optimised build keeps line tables only, enough for a backtrace: full debug information made its
# compiles and links markedly slower and its objects four times larger.
add_compile_options($<$<CONFIG:RelWithDebInfo>:-g1>)

option(PV_FUZZ "Build everything for the libFuzzer fuzz targets (clang; scripts/fuzz.sh)" OFF)
if(PV_FUZZ)
    add_compile_options(-g -O1 -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

# A compiler cache makes the second build of a tree (and of a second work tree) cheap.
find_program(PV_CCACHE ccache)
if(PV_CCACHE)
    set(CMAKE_C_COMPILER_LAUNCHER ${PV_CCACHE})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${PV_CCACHE})
endif()

# Thin archives: a library names its objects instead of holding a second copy of them.
set(CMAKE_C_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <LINK_FLAGS> <OBJECTS>")
set(CMAKE_CXX_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <LINK_FLAGS> <OBJECTS>")
set(CMAKE_C_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <LINK_FLAGS> <OBJECTS>")
set(CMAKE_CXX_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <LINK_FLAGS> <OBJECTS>")

# LLVM's linker links the large test programs two to three times faster than the default one.
find_program(PV_LLD ld.lld)
if(PV_LLD)
    add_link_options(-fuse-ld=lld)
endif()

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
if(PV_TESTS)
    find_package(GTest REQUIRED)
    find_package(benchmark REQUIRED)
    # The desktop tests look at and drive an X display themselves.
    pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
    pkg_check_modules(XTST REQUIRED IMPORTED_TARGET xtst)
endif()
find_package(pugixml REQUIRED)
foreach(pair IN ITEMS SDL2:sdl2 EPOXY:epoxy EGL:egl CAIRO:cairo PANGOCAIRO:pangocairo FREETYPE:freetype2
                      FONTCONFIG:fontconfig PANGOFT2:pangoft2 TIFF:libtiff-4 OPENAL:openal CURL:libcurl GSF:libgsf-1 ENET:libenet
                      TOMCRYPT:libtomcrypt TOMMATH:libtommath UUID:uuid ZLIB:zlib OPENSSL:openssl
                      SQLITE3:sqlite3 JPEG:libjpeg PNG:libpng)
    string(REPLACE ":" ";" parts ${pair})
    list(GET parts 0 var)
    list(GET parts 1 module)
    pkg_check_modules(${var} IMPORTED_TARGET ${module})
endforeach()
find_library(PV_MESHOPTIMIZER_LIB meshoptimizer)
find_library(PV_LITEHTML_LIB litehtml)
find_path(PV_STB_INCLUDE stb_image.h PATH_SUFFIXES stb)
if(TARGET PkgConfig::TOMCRYPT)
    # The elliptic-curve code needs a maths back end; we use libtommath.
    set_property(TARGET PkgConfig::TOMCRYPT APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS LTM_DESC)
endif()

function(pv_target_defaults target)
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
endfunction()

# One compile for up to eight of a target's files: most of each file's compile went to the same standard
# and library headers. A file whose file-local names clash with another's sets SKIP_UNITY_BUILD_INCLUSION
# and is compiled on its own.
function(pv_unity target)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON)
    if(ARGN)
        set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
endfunction()

# A library of every .cpp under the calling folder, except a program's main.cpp.
function(pv_library name)
    cmake_parse_arguments(ARG "" "" "DEPS;UNITY_SKIP" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    add_library(${name} STATIC ${sources})
    pv_target_defaults(${name})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} Threads::Threads)
    pv_unity(${name} ${ARG_UNITY_SKIP})
endfunction()

# Sources that several programs of one folder share, compiled once for all of them.
function(pv_objects name)
    cmake_parse_arguments(ARG "" "" "SOURCES" ${ARGN})
    add_library(${name} OBJECT ${ARG_SOURCES})
    pv_target_defaults(${name})
endfunction()

# `programs` builds what the run command starts: the programs, the stand-in services and the data.
add_custom_target(programs)
# `benchmarks` builds every program of bench/.
add_custom_target(benchmarks)

# A program of the installation, built straight into the installation folder under its own file name.
function(pv_program target)
    cmake_parse_arguments(ARG "" "OUTPUT" "SOURCES;DEPS" ${ARGN})
    add_executable(${target} ${ARG_SOURCES})
    pv_target_defaults(${target})
    target_link_libraries(${target} PRIVATE ${ARG_DEPS})
    set_target_properties(${target} PROPERTIES OUTPUT_NAME ${ARG_OUTPUT} SUFFIX ""
                          RUNTIME_OUTPUT_DIRECTORY ${PV_DIST_DIR})
    add_dependencies(${target} dist_data)
    add_dependencies(programs ${target})
endfunction()

# A helper program (stand-in services, generators, test peers), built into build/bin. STAND_IN marks a
# local stand-in of a service, which the run command starts beside the programs.
function(pv_tool target)
    cmake_parse_arguments(ARG "STAND_IN" "" "SOURCES;DEPS" ${ARGN})
    add_executable(${target} ${ARG_SOURCES})
    pv_target_defaults(${target})
    target_link_libraries(${target} PRIVATE ${ARG_DEPS})
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PV_BIN_DIR})
    if(ARG_STAND_IN)
        add_dependencies(programs ${target})
    endif()
endfunction()

# A GoogleTest program whose every case is one CTest test with exactly one label: `unit` (the default),
# `process` (the case starts a program) or `e2e` (whole lobbies under Xvfb); `ctest -L unit` is the fast
# round. LABEL names the label of the program's cases; PROCESS_CASES, a gtest filter ("Suite.*:Other.*"),
# names the cases of a unit program that start a program.
# LONG_CASES, a gtest filter, names the cases that play whole games. They run in the optimised build only:
# the sanitizer build leaves them out of CTest (the binary still holds them: --gtest_filter runs them by
# hand). To make a case one of them, add its name or a wildcard for it to its folder's LONG_CASES.
# TIMEOUT (seconds, 300 unless given) is longer than the longest wait the cases make themselves, so a hang
# still ends with the case's own message and dump. PROPERTIES: more test properties for every case (a
# RESOURCE_LOCK for cases that must not run side by side).
function(pv_test target)
    cmake_parse_arguments(ARG "" "LABEL;PROCESS_CASES;LONG_CASES;TIMEOUT" "SOURCES;DEPS;PROPERTIES;UNITY_SKIP" ${ARGN})
    add_executable(${target} ${ARG_SOURCES})
    pv_target_defaults(${target})
    # tests_support holds main(), which sets the test environment (offscreen video, null audio, test mode).
    target_link_libraries(${target} PRIVATE ${ARG_DEPS} tests_support GTest::gtest)
    # One compile for up to eight of the program's files: each compile of a test file spent most of its
    # time on the same headers and GoogleTest templates. A file whose file-local names clash with
    # another's is named in UNITY_SKIP and compiled on its own.
    pv_unity(${target} ${ARG_UNITY_SKIP})
    # GCC takes a fixture in an unnamed namespace for a header's leak once its file is included rather
    # than compiled on its own, as every file of a unity compile is; the warning means nothing here.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    target_compile_definitions(${target} PRIVATE
        PV_DIST_DIR="${PV_DIST_DIR}" PV_BIN_DIR="${PV_BIN_DIR}" PV_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    add_dependencies(${target} dist_data)
    if(NOT ARG_LABEL)
        set(ARG_LABEL unit)
    endif()
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 300)
    endif()
    # gtest filters: "positive-negative", each a ':'-separated list; an empty one runs every case. Unit
    # cases run a suite to a process (see TestCases.cmake); the others one case to a process.
    set(grouped 0)
    if(ARG_LABEL STREQUAL "unit")
        set(grouped 1)
    endif()
    if(ARG_PROCESS_CASES)
        set(groups "-${ARG_PROCESS_CASES}:${ARG_LONG_CASES}|unit|1" "${ARG_PROCESS_CASES}-${ARG_LONG_CASES}|process|0")
    elseif(ARG_LONG_CASES)
        set(groups "-${ARG_LONG_CASES}|${ARG_LABEL}|${grouped}")
    else()
        set(groups "|${ARG_LABEL}|${grouped}")
    endif()
    if(ARG_LONG_CASES AND NOT PV_SANITIZE)
        if(ARG_LABEL STREQUAL "unit")
            set(ARG_LABEL process)
        endif()
        list(APPEND groups "${ARG_LONG_CASES}|${ARG_LABEL}|0")
    endif()
    list(TRANSFORM groups REPLACE "[-:]\\|" "|")
    pv_add_cases(${target} "${groups}" ${ARG_TIMEOUT} "${ARG_PROPERTIES}")
endfunction()

# Has CTest list `target`'s cases before the tests run, whenever the program is newer than the list, and
# add them as tests: `groups` holds "filter|label|grouped" entries (see TestCases.cmake), `timeout` one
# case's limit in seconds, `properties` more properties for every test.
function(pv_add_cases target groups timeout properties)
    set(PV_CTEST_FILE ${CMAKE_CURRENT_BINARY_DIR}/${target}_cases.cmake)
    set(PV_INCLUDE_FILE ${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake)
    set(PV_WORKING_DIR ${CMAKE_CURRENT_BINARY_DIR})
    set(PV_GROUPS "${groups}")
    set(PV_PROPERTIES "${properties}")
    set(PV_TIMEOUT ${timeout})
    set(PV_TARGET ${target})
    set(PV_LISTER ${PROJECT_SOURCE_DIR}/cmake/TestCases.cmake)
    string(CONFIGURE [=[
set(PV_EXECUTABLE [==[$<TARGET_FILE:@PV_TARGET@>]==])
set(PV_WORKING_DIR [==[@PV_WORKING_DIR@]==])
set(PV_CTEST_FILE [==[@PV_CTEST_FILE@]==])
set(PV_TIMEOUT @PV_TIMEOUT@)
set(PV_GROUPS [==[@PV_GROUPS@]==])
set(PV_PROPERTIES [==[@PV_PROPERTIES@]==])
if(NOT EXISTS "${PV_EXECUTABLE}")
    add_test(@PV_TARGET@_NOT_BUILT @PV_TARGET@_NOT_BUILT)
else()
    if(NOT EXISTS "${PV_CTEST_FILE}" OR "${PV_EXECUTABLE}" IS_NEWER_THAN "${PV_CTEST_FILE}"
       OR "${CMAKE_CURRENT_LIST_FILE}" IS_NEWER_THAN "${PV_CTEST_FILE}"
       OR [==[@PV_LISTER@]==] IS_NEWER_THAN "${PV_CTEST_FILE}")
        include([==[@PV_LISTER@]==])
    endif()
    include("${PV_CTEST_FILE}")
endif()
]=] content @ONLY)
    file(GENERATE OUTPUT ${PV_INCLUDE_FILE} CONTENT "${content}")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${PV_INCLUDE_FILE})
endfunction()

# A fixture that test folders or benchmarks share, kept under tests/support: a library of the folder's
# .cpp files, or of its headers alone when it has none.
function(pv_test_support name)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    if(NOT sources)
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
        target_link_libraries(${name} INTERFACE ${ARG_DEPS})
        return()
    endif()
    add_library(${name} STATIC ${sources})
    pv_target_defaults(${name})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    target_compile_definitions(${name} PRIVATE
        PV_DIST_DIR="${PV_DIST_DIR}" PV_BIN_DIR="${PV_BIN_DIR}" PV_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endfunction()

function(pv_bench target)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_executable(${target} ${ARG_SOURCES})
    pv_target_defaults(${target})
    target_link_libraries(${target} PRIVATE ${ARG_DEPS} benchmark::benchmark_main)
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
    add_dependencies(benchmarks ${target})
endfunction()

# Data files of the installation: copied (or refreshed) into the installation folder on every build.
add_custom_target(dist_data ALL)
add_dependencies(programs dist_data)
function(pv_dist_copy source destination)
    if(NOT IS_ABSOLUTE ${source})
        set(source ${CMAKE_CURRENT_SOURCE_DIR}/${source})
    endif()
    string(MAKE_C_IDENTIFIER "dist_${destination}" step)
    if(IS_DIRECTORY ${source})
        add_custom_target(${step} COMMAND ${CMAKE_COMMAND} -E copy_directory ${source} ${PV_DIST_DIR}/${destination})
    else()
        add_custom_target(${step} COMMAND ${CMAKE_COMMAND} -E copy_if_different ${source} ${PV_DIST_DIR}/${destination})
    endif()
    add_dependencies(dist_data ${step})
endfunction()

function(pv_finish_dist)
    # Liberation Sans serves wherever the programs ask for "Arial".
    find_path(PV_LIBERATION_DIR LiberationSans-Regular.ttf PATHS /usr/share/fonts/truetype/liberation2 NO_DEFAULT_PATH)
    if(PV_LIBERATION_DIR)
        foreach(face Regular Bold Italic BoldItalic)
            pv_dist_copy(${PV_LIBERATION_DIR}/LiberationSans-${face}.ttf Fonts/LiberationSans-${face}.ttf)
        endforeach()
    else()
        message(WARNING "fonts-liberation2 is missing: the installation folder gets no fonts")
    endif()
endfunction()
