# The board windows (Qt Widgets), with their tests.
find_package(Qt6 REQUIRED COMPONENTS Widgets SerialPort Test)
vex_library(acquisition ui EXTRA grapheu wave ui/reseau intensite oscillo chrono numerise DEPS acquisition_serie acquisition_son acquisition_intensite acquisition_chrono acquisition_numerise acquisition_loupe platform_v4l2 documents_ui documents platform platform_audio core Qt6::Widgets Qt6::SerialPort)
target_include_directories(acquisition PUBLIC ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})

vex_tests(acquisition_tests tests/ui LIBS acquisition documents_qt Qt6::Test LABELS gui acquisition)
if(TARGET acquisition_tests)
  target_sources(acquisition_tests PRIVATE ${PROJECT_SOURCE_DIR}/platform/tests/QtEnvironnement.cpp)
  target_compile_definitions(acquisition_tests PRIVATE VEX_PYTHON="/usr/bin/python3"
                             VEX_SIMULATEUR="${CMAKE_CURRENT_SOURCE_DIR}/tests/simulateur_carte.py"
                             VEX_SIMULATEUR_UDP="${CMAKE_CURRENT_SOURCE_DIR}/tests/simulateur_udp.py"
                             VEX_SIMULATEUR_OSCILLO="${CMAKE_CURRENT_SOURCE_DIR}/tests/simulateur_oscillo.py"
                             VEX_SERVEUR_HTTP="${CMAKE_CURRENT_SOURCE_DIR}/tests/serveur_http.py")
endif()

# The small plots and the sound window, with the test sounds.
vex_tests(acquisition_son_ui_tests tests/sonui LIBS acquisition documents_qt Qt6::Test LABELS gui acquisition)
if(TARGET acquisition_son_ui_tests)
  add_dependencies(acquisition_son_ui_tests sons_essai)
  target_sources(acquisition_son_ui_tests PRIVATE ${PROJECT_SOURCE_DIR}/platform/tests/QtEnvironnement.cpp
                 ${PROJECT_SOURCE_DIR}/core/tests/EtatInitial.cpp)
  target_compile_definitions(acquisition_son_ui_tests PRIVATE VEX_PYTHON="/usr/bin/python3" VEX_SONS="${VEX_SONS}/"
                             VEX_SONS_TESTS="${CMAKE_CURRENT_SOURCE_DIR}/tests/son/")
endif()

# The example programs of the boards beside the program in the build tree, as an installation puts them among its
# data ("Arduino" beside "Exemples").
file(GLOB_RECURSE vex_arduino RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}/exemples CONFIGURE_DEPENDS
     ${CMAKE_CURRENT_SOURCE_DIR}/exemples/*.ino ${CMAKE_CURRENT_SOURCE_DIR}/exemples/*.py)
set(vex_arduino_copies "")
foreach(f ${vex_arduino})
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/Arduino/${f}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_CURRENT_SOURCE_DIR}/exemples/${f} ${CMAKE_BINARY_DIR}/Arduino/${f}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/exemples/${f})
  list(APPEND vex_arduino_copies ${CMAKE_BINARY_DIR}/Arduino/${f})
endforeach()
add_custom_target(exemples_arduino ALL DEPENDS ${vex_arduino_copies})
include(GNUInstallDirs)
install(DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/exemples/ DESTINATION ${CMAKE_INSTALL_DATADIR}/vexmetra/Arduino)

# The light intensity window, with the pictures of tests/intensite and the fake webcam.
vex_tests(acquisition_intensite_ui_tests tests/intensiteui LIBS acquisition documents_qt Qt6::Test LABELS gui acquisition)
if(TARGET acquisition_intensite_ui_tests)
  target_sources(acquisition_intensite_ui_tests PRIVATE ${PROJECT_SOURCE_DIR}/platform/tests/QtEnvironnement.cpp
                 ${PROJECT_SOURCE_DIR}/core/tests/EtatInitial.cpp)
  target_compile_definitions(acquisition_intensite_ui_tests PRIVATE VEX_INTENSITE_TESTS="${CMAKE_CURRENT_SOURCE_DIR}/tests/intensite/")
endif()

# The magnifier of the picture windows (video, chronophotograph, curve digitiser); video/ links it.
find_package(Qt6 REQUIRED COMPONENTS Widgets Test)
vex_library(acquisition_loupe loupe DEPS acquisition_loupe_calcul Qt6::Widgets)
target_include_directories(acquisition_loupe PUBLIC ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
# its look on a real X display, an Xvfb of the test's own, alone and over the chronophotograph
vex_tests(acquisition_loupe_ui_tests tests/loupeui LIBS acquisition_loupe acquisition documents_qt Qt6::Test LABELS gui acquisition)
if(TARGET acquisition_loupe_ui_tests)
  target_compile_definitions(acquisition_loupe_ui_tests PRIVATE VEX_ARTEFACTS="${CMAKE_CURRENT_BINARY_DIR}/"
                             VEX_CHRONO_TESTS="${CMAKE_CURRENT_SOURCE_DIR}/tests/chrono/")
endif()

# The chronophotograph window, with the picture of tests/chrono.
vex_tests(acquisition_chrono_ui_tests tests/chronoui LIBS acquisition documents_qt Qt6::Test LABELS gui acquisition)
if(TARGET acquisition_chrono_ui_tests)
  target_sources(acquisition_chrono_ui_tests PRIVATE ${PROJECT_SOURCE_DIR}/platform/tests/QtEnvironnement.cpp
                 ${PROJECT_SOURCE_DIR}/core/tests/EtatInitial.cpp)
  target_compile_definitions(acquisition_chrono_ui_tests PRIVATE VEX_CHRONO_TESTS="${CMAKE_CURRENT_SOURCE_DIR}/tests/chrono/")
endif()

# The curve digitiser, with the graphs of tests/numerise.
vex_tests(acquisition_numerise_ui_tests tests/numeriseui LIBS acquisition documents_qt Qt6::Test LABELS gui acquisition)
if(TARGET acquisition_numerise_ui_tests)
  target_sources(acquisition_numerise_ui_tests PRIVATE ${PROJECT_SOURCE_DIR}/platform/tests/QtEnvironnement.cpp
                 ${PROJECT_SOURCE_DIR}/core/tests/EtatInitial.cpp)
  target_compile_definitions(acquisition_numerise_ui_tests PRIVATE VEX_COURBES_TESTS="${CMAKE_CURRENT_SOURCE_DIR}/tests/numerise/")
endif()
# its magnifier on a real X display, an Xvfb of the test's own
vex_tests(acquisition_numerise_x11_tests tests/numerisex11 LIBS acquisition Qt6::Test LABELS gui acquisition)
if(TARGET acquisition_numerise_x11_tests)
  target_compile_definitions(acquisition_numerise_x11_tests PRIVATE VEX_COURBES_TESTS="${CMAKE_CURRENT_SOURCE_DIR}/tests/numerise/")
endif()
