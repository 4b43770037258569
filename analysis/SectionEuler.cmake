# The Euler window's document section, read into a plain record: plain C++ (with its kvx element over Qt Xml where
# that is installed), fuzzed.
vex_library(analysis_eulersection eulersection DEPS core documents)
target_include_directories(analysis_eulersection PUBLIC ${PROJECT_SOURCE_DIR})
vex_tests(analysis_eulersection_tests tests/eulersection LIBS analysis_eulersection LABELS analysis)
vex_fuzzer(fuzz_section_euler fuzz/fuzz_section_euler.cpp LIBS analysis_eulersection)
find_package(Qt6 QUIET COMPONENTS Core Xml)
if(TARGET Qt6::Xml)
  vex_library(analysis_eulerxml eulerxml DEPS analysis_eulersection platform_xml Qt6::Xml)
  vex_fuzzer(fuzz_section_euler_xml fuzz/fuzz_section_euler_xml.cpp LIBS analysis_eulerxml)
  if(TARGET analysis_eulersection_tests)
    target_link_libraries(analysis_eulersection_tests PRIVATE analysis_eulerxml)
  endif()
endif()
