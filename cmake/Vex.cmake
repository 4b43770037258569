# Build helpers shared by every folder.

add_library(vex_options INTERFACE)
target_compile_options(vex_options INTERFACE -Wall -Wextra -Wno-unused-parameter)
# NaN is the missing value everywhere: never let the compiler assume finite math.
target_compile_options(vex_options INTERFACE -fno-fast-math)
# The shared reference data sit beside the checkout, or two levels up for a worktree of it (wt/<name>).
set(VEX_TESTDATA "${PROJECT_SOURCE_DIR}/../shared/testdata")
if(NOT EXISTS "${VEX_TESTDATA}" AND EXISTS "${PROJECT_SOURCE_DIR}/../../shared/testdata")
  get_filename_component(VEX_TESTDATA "${PROJECT_SOURCE_DIR}/../../shared/testdata" ABSOLUTE)
endif()
target_compile_definitions(vex_options INTERFACE
  VEX_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
  VEX_TESTDATA_DIR="${VEX_TESTDATA}")

if(VEX_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
set(VEX_FUZZ_SECONDS 20 CACHE STRING "How long CTest runs each fuzz target")
if(VEX_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "VEX_FUZZ needs clang++ (-DCMAKE_CXX_COMPILER=clang++)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fsanitize-coverage-ignorelist=${CMAKE_CURRENT_LIST_DIR}/fuzz-ignorelist.txt)
  add_link_options(-fsanitize=address,undefined)
endif()

# vex_library(<target> <folder> [EXTRA <folders>...] [DEPS <targets>...])
# One static library from every .cpp directly in the folders; an interface target while they have none.
function(vex_library target dir)
  cmake_parse_arguments(A "" "" "DEPS;EXTRA" ${ARGN})
  set(srcs "")
  foreach(d ${dir} ${A_EXTRA})
    file(GLOB s CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.cpp)
    list(APPEND srcs ${s})
  endforeach()
  if(srcs)
    add_library(${target} STATIC ${srcs})
    target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC vex_options ${A_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE vex_options ${A_DEPS})
  endif()
endfunction()

# vex_link_check(<library>)
# An executable made of every object of the static library and what it links: fails to link when an object of the
# library needs a symbol defined only in a library that is not below it.
function(vex_link_check lib)
  get_target_property(type ${lib} TYPE)
  if(NOT type STREQUAL "STATIC_LIBRARY")
    return()
  endif()
  add_executable(${lib}_ladder ${PROJECT_SOURCE_DIR}/cmake/link_check.cpp)
  target_link_libraries(${lib}_ladder PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
endfunction()

# vex_tests(<target> <folder> [ROOMS <subfolders>...] LIBS <targets>... [LABELS <labels>...])
# One GoogleTest executable from every .cpp in <folder> and in its room subfolders; each test case is registered
# with CTest.
function(vex_tests target dir)
  cmake_parse_arguments(A "" "" "LIBS;LABELS;ROOMS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  foreach(room ${A_ROOMS})
    file(GLOB s CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/${room}/*.cpp)
    list(APPEND srcs ${s})
  endforeach()
  if(NOT srcs OR VEX_FUZZ)
    return()
  endif()
  add_executable(${target} ${srcs})
  target_link_libraries(${target} PRIVATE ${A_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  # tests/<folder>, and core/tests for the helpers every test folder shares
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/${dir} ${PROJECT_SOURCE_DIR}/core/tests)
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES LABELS "${A_LABELS}" ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# vex_fuzzer(<name> <source> LIBS <targets>...)
# A libFuzzer target, built only in the fuzz build; CTest runs it for a short bounded time.
function(vex_fuzzer name source)
  cmake_parse_arguments(A "" "" "LIBS" ${ARGN})
  if(NOT VEX_FUZZ)
    return()
  endif()
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE ${A_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set(corpus ${CMAKE_CURRENT_BINARY_DIR}/${name}.corpus)
  get_filename_component(seeds ${CMAKE_CURRENT_SOURCE_DIR}/${source} DIRECTORY)
  set(seeds ${seeds}/corpus/${name})
  if(NOT EXISTS ${seeds})
    set(seeds "")
  endif()
  add_test(NAME ${name}
    COMMAND $<TARGET_FILE:${name}> -max_total_time=${VEX_FUZZ_SECONDS} -timeout=10 -rss_limit_mb=4096
            -print_final_stats=1 ${corpus} ${seeds})
  set_tests_properties(${name} PROPERTIES LABELS fuzz)
  file(MAKE_DIRECTORY ${corpus})
endfunction()
