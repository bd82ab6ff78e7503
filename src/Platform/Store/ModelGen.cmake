# vp_generate_model(TARGET target MODEL path [CLASS_DIR dir] [OUTPUT_DIR dir])
#
# Generates the base classes (EntityBase.h / EntityBase.cpp, typed accessors over a
# managed object's keyed values) of every entity of the object-model
# description at MODEL and adds them to TARGET. The generated folder is put on
# TARGET's include path, so stored classes include "EntityBase.h".
#
# CLASS_DIR (default: the calling folder) is where the hand-written stored
# classes live: an entity whose <Entity>.h exists there is made by that class
# (the generated base's factory creates it), and sub-entity bases derive from
# it. Entities without such a header are made as their generated base.
# The generator runs again whenever the description or the generator changes.
# Also generated: <Model>ModelClasses.h/.cpp with register<Model>ModelClasses(), for
# programs that reach the model only by key (see ObjectModel.h).
# A cached program path, so the function works from every folder.
find_program(VP_PYTHON3 NAMES python3 HINTS /usr/bin REQUIRED)

function(vp_generate_model)
  cmake_parse_arguments(ARG "" "TARGET;MODEL;CLASS_DIR;OUTPUT_DIR" "" ${ARGN})
  if(NOT ARG_TARGET OR NOT ARG_MODEL)
    message(FATAL_ERROR "vp_generate_model needs TARGET and MODEL")
  endif()
  get_filename_component(model ${ARG_MODEL} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  if(NOT ARG_CLASS_DIR)
    set(ARG_CLASS_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  get_filename_component(model_stem ${model} NAME_WE)
  get_filename_component(model_dir ${model} DIRECTORY)
  get_filename_component(model_name ${model_dir} NAME)
  if(NOT ARG_OUTPUT_DIR)
    set(ARG_OUTPUT_DIR ${CMAKE_CURRENT_BINARY_DIR}/modelgen/${ARG_TARGET})
  endif()
  set(modelgen ${CMAKE_SOURCE_DIR}/tools/modelgen/modelgen.py)

  # The entity list decides the outputs, so it is read at configure time;
  # the description is a configure dependency.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${model} ${modelgen})
  execute_process(
    COMMAND ${VP_PYTHON3} ${modelgen} --list --model ${model} --class-dir ${ARG_CLASS_DIR}
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE list_error
    RESULT_VARIABLE list_result
    OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT list_result EQUAL 0)
    message(FATAL_ERROR "modelgen (${VP_PYTHON3}) cannot read ${model}: ${list_result} ${list_error}")
  endif()
  # First line: entities with hand-written classes (comma-separated); then one
  # generated file name per line.
  string(REPLACE "\n" ";" lines "${listing}")
  list(POP_FRONT lines custom_classes)
  set(outputs)
  foreach(f IN LISTS lines)
    list(APPEND outputs ${ARG_OUTPUT_DIR}/${f})
  endforeach()
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND ${VP_PYTHON3} ${modelgen} --model ${model} --output ${ARG_OUTPUT_DIR}
            --custom "${custom_classes}"
    DEPENDS ${model} ${modelgen}
    COMMENT "Generating the model classes of ${model_name} ${model_stem}"
    VERBATIM)
  target_sources(${ARG_TARGET} PRIVATE ${outputs})
  # Generated headers include the hand-written ones of parent entities.
  target_include_directories(${ARG_TARGET} PUBLIC ${ARG_OUTPUT_DIR} ${ARG_CLASS_DIR})
endfunction()
