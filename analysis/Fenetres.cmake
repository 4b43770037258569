# The analysis windows (Qt Widgets), one room each, with their tests.
find_package(Qt6 REQUIRED COMPONENTS Widgets Test)
set(analysis_rooms fourier parametres statistique cornish euler graphe3d)
set(analysis_srcs "")
foreach(room ${analysis_rooms})
  file(GLOB s CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${room}/*.cpp)
  list(APPEND analysis_srcs ${s})
endforeach()
add_library(analysis STATIC ${analysis_srcs})
target_include_directories(analysis PUBLIC ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(analysis PUBLIC vex_options analysis_calcul graphvar_ui graph_ui documents_ui documents platform core
                      Qt6::Widgets)
# the parameters graph's document section
target_link_libraries(analysis PUBLIC analysis_sectionparamxml analysis_fit)
target_link_libraries(analysis PUBLIC analysis_stat)
target_link_libraries(analysis PUBLIC analysis_eulerxml)
target_link_libraries(analysis PUBLIC analysis_calcul3d)

vex_tests(analysis_tests tests ROOMS ${analysis_rooms} LIBS analysis Qt6::Test LABELS gui)
if(TARGET analysis_tests)
  target_sources(analysis_tests PRIVATE ${PROJECT_SOURCE_DIR}/platform/tests/QtEnvironnement.cpp)
endif()
