# vp_check_core_libraries(<list variable>)
# Fails the configuration when a target named in the list (a library, or a
# program that must run without windows) has Qt6::Widgets or Qt WebEngine in
# its link closure: what it links directly (publicly or privately) and,
# through those, everything their interfaces bring along, down to the imported
# libraries. The message names the path, so the link to cut is plain.
# Call it after every target exists.

# The name a link item stands for: genex wrappers that only limit where the
# item is used are taken off, aliases resolved; empty for other genexes.
function(_vp_link_item_name item out)
  set(name "${item}")
  # Items linked from another folder carry a "::@(dir)" marker.
  string(REGEX REPLACE "::@\\([^)]*\\)$" "" name "${name}")
  if(name STREQUAL "::@")
    set(name "")
  endif()
  if(name MATCHES "^\\$<LINK_ONLY:(.*)>$")
    set(name "${CMAKE_MATCH_1}")
  endif()
  if(name MATCHES "^\\$<")
    set(name "")
  endif()
  if(name AND TARGET "${name}")
    get_target_property(aliased "${name}" ALIASED_TARGET)
    if(aliased)
      set(name "${aliased}")
    endif()
  endif()
  set(${out} "${name}" PARENT_SCOPE)
endfunction()

# The widget and web-engine modules, as link items name them.
function(_vp_is_window_module dep out)
  set(found OFF)
  if(dep MATCHES "^Qt6?::(Widgets|WebEngine[A-Za-z]*)$" OR dep MATCHES "(^|/)libQt6(Widgets|WebEngine[A-Za-z]*)\\.so")
    set(found ON)
  endif()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Sets out to the chain "a -> b -> Qt6::Widgets" from target, or to empty.
# Targets seen once in this walk are not walked again.
function(_vp_widgets_path target chain out)
  set(${out} "" PARENT_SCOPE)
  get_property(seen GLOBAL PROPERTY _VP_CORE_CHECK_SEEN)
  if("${target}" IN_LIST seen)
    return()
  endif()
  set_property(GLOBAL APPEND PROPERTY _VP_CORE_CHECK_SEEN "${target}")

  set(items)
  get_target_property(type "${target}" TYPE)
  get_target_property(imported "${target}" IMPORTED)
  if(NOT imported AND NOT type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(direct "${target}" LINK_LIBRARIES)
    if(direct)
      list(APPEND items ${direct})
    endif()
  endif()
  get_target_property(iface "${target}" INTERFACE_LINK_LIBRARIES)
  if(iface)
    list(APPEND items ${iface})
  endif()

  foreach(item IN LISTS items)
    _vp_link_item_name("${item}" dep)
    if(NOT dep)
      continue()
    endif()
    _vp_is_window_module("${dep}" window_module)
    if(window_module)
      set(${out} "${chain} -> ${dep}" PARENT_SCOPE)
      return()
    endif()
    if(TARGET "${dep}")
      _vp_widgets_path("${dep}" "${chain} -> ${dep}" found)
      if(found)
        set(${out} "${found}" PARENT_SCOPE)
        return()
      endif()
    endif()
  endforeach()
endfunction()

function(vp_check_core_libraries list_var)
  set(failures)
  foreach(lib IN LISTS ${list_var})
    if(NOT TARGET ${lib})
      message(FATAL_ERROR "The target ${lib} (in ${list_var}) is not a target of this build.")
    endif()
    set_property(GLOBAL PROPERTY _VP_CORE_CHECK_SEEN "")
    _vp_widgets_path(${lib} ${lib} path)
    if(path)
      list(APPEND failures "  ${path}")
    endif()
  endforeach()
  if(failures)
    list(JOIN failures "\n" text)
    message(FATAL_ERROR
      "The targets of ${list_var} must not link Qt6::Widgets or Qt WebEngine, but these do:\n${text}\n"
      "Move the widget code into a UI library, or link it only from one.")
  endif()
endfunction()
