# The program is built in layers, a static library per folder, each linking only the layers below
# it: model and io (plain C++), ui, views and dialogs, app; beside them the teacher's tools. A call
# that runs upward must not build: every layer is also linked whole, all its objects together
# with the layers it names and nothing else, into a small program that is never run. A reference
# to a layer above is an undefined symbol there, and the build stops.

# tarnova_layer(NAME [QT] SOURCES file... [LINK library...]); QT: a layer of Qt classes and
# resources, run through moc and rcc.
function(tarnova_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 layer "QT" "" "SOURCES;LINK")
  add_library(${name} STATIC ${layer_SOURCES})
  set_target_properties(${name} PROPERTIES AUTOMOC ${layer_QT} AUTORCC ${layer_QT})
  # One include root for the whole project: headers are named by their folder, "model/Lake.h".
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${layer_LINK})
  add_executable(${name}_layer_check ${PROJECT_SOURCE_DIR}/cmake/layer_check.cpp
    $<TARGET_OBJECTS:${name}>)
  target_link_libraries(${name}_layer_check PRIVATE ${layer_LINK})
  set_target_properties(${name}_layer_check PROPERTIES AUTOMOC OFF AUTORCC OFF
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/layer_check)
endfunction()
