# The project's libraries as two shared libraries.
# Each library of the project keeps its own target, sources, include folder
# and links, but is built as a static archive; the archives of the libraries
# below the windows go whole into libVarnoPellikCore.so, those of the windows
# into libVarnoPellikUI.so. The program then maps two libraries of its own
# instead of some sixty, and the dynamic loader searches two instead of sixty
# for every symbol it resolves, which is most of the difference to a bare Qt
# program's start. Programs without windows map only the core library, and a
# small one can take the archives it needs into itself (vp_link_parts_statically).
#
# The libraries that the program does not load when it starts, those of the
# plugins and of the helper programs, stay shared libraries of their own, so
# that the web engine, OpenCV and the desktop's address book are still loaded
# only with the window that needs them.
set(VP_SEPARATE_LIBRARIES
  KTCollage
  KTNetPrint
  KTNetPrintDescriptionWindow
  KVMTDownload
  KVMTDownloadWindow
  KVMTLog
  PlatformContacts
  PlatformWebView
  StoreTestModel
  VarnoCMSync
  VarnoDesignNetPrint
  VarnoSync
  pvqcondition
)
set(VP_MERGED_CORE VarnoPellikCore)
set(VP_MERGED_UI VarnoPellikUI)

# vp_is_merged_part(NAME OUT): whether library NAME goes into a merged
# library, as a static archive, or stays a shared library of its own.
function(vp_is_merged_part name out)
  if(name IN_LIST VP_SEPARATE_LIBRARIES)
    set(${out} OFF PARENT_SCOPE)
  else()
    set(${out} ON PARENT_SCOPE)
  endif()
endfunction()

# vp_add_merged_part(NAME): records the static library NAME as a part of a
# merged library (vp_add_library and the C library call it). Which one is
# settled once every library exists: the core one takes VP_CORE_LIBRARIES
# and every part they link, the other one the rest.
function(vp_add_merged_part name)
  set_property(GLOBAL APPEND PROPERTY VP_MERGED_PARTS ${name})
endfunction()

# vp_link_parts_statically(TARGET): TARGET, a small program that needs few
# of the core library's parts, links their archives whole instead of the core
# library, so that it loads and relocates only what it uses (the file
# managers' thumbnailer starts once per file shown).
function(vp_link_parts_statically target)
  set_property(GLOBAL APPEND PROPERTY VP_STATIC_PROGRAMS ${target})
endfunction()

# _vp_parts_linked(OUT THROUGH_OTHERS ITEM...): the parts among ITEMs and
# every part they link, publicly or privately, in the order found (users
# before what they use). With THROUGH_OTHERS the walk also goes on through
# the project's libraries that are no part (a program's own static library).
function(_vp_parts_linked out through_others)
  set(found)
  set(seen)
  set(pending ${ARGN})
  while(pending)
    list(POP_FRONT pending lib)
    string(REGEX REPLACE "::@\\([^)]*\\)$" "" lib "${lib}")
    if(lib IN_LIST seen OR NOT TARGET ${lib})
      continue()
    endif()
    list(APPEND seen ${lib})
    get_target_property(imported ${lib} IMPORTED)
    if(imported)
      continue()
    endif()
    if(lib IN_LIST _VP_ALL_PARTS)
      list(APPEND found ${lib})
    elseif(NOT through_others)
      continue()
    endif()
    get_target_property(links ${lib} LINK_LIBRARIES)
    if(links)
      list(APPEND pending ${links})
    endif()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# The merged library a link item names, and the target it names, if it is a
# part of one: "Name", "Name::@(folder)" and "$<LINK_ONLY:Name>" all name Name.
function(_vp_part_of_item item name_out merged_out)
  set(name "${item}")
  if(name MATCHES "^\\$<LINK_ONLY:(.*)>$")
    set(name "${CMAKE_MATCH_1}")
  endif()
  string(REGEX REPLACE "::@\\([^)]*\\)$" "" name "${name}")
  set(merged "")
  if(name AND NOT name MATCHES "[$<>;]")
    get_property(merged GLOBAL PROPERTY VP_MERGED_INTO_${name})
  endif()
  set(${name_out} "${name}" PARENT_SCOPE)
  set(${merged_out} "${merged}" PARENT_SCOPE)
endfunction()

# What links the merged library of a part: every target but the parts of
# that same library and the library itself, which hold the part's objects.
function(_vp_merged_link merged out)
  set(${out} "$<$<NOT:$<STREQUAL:$<TARGET_PROPERTY:VP_MERGED_INTO>,${merged}>>:${merged}>" PARENT_SCOPE)
endfunction()

# The link items of one property with each part of a merged library
# replaced: a plain item by the part's usage target (its include folders and
# the merged library), a link-only one by the merged library alone.
function(_vp_rewrite_link_items target property)
  get_target_property(items ${target} ${property})
  if(NOT items)
    return()
  endif()
  set(result)
  set(changed OFF)
  foreach(item IN LISTS items)
    _vp_part_of_item("${item}" name merged)
    if(NOT merged)
      if(item MATCHES "^\\$<" AND NOT item MATCHES "^\\$<LINK_ONLY:")
        foreach(part IN LISTS _VP_ALL_PARTS)
          if(item MATCHES "(^|[,:;>])${part}([,;>]|$)")
            message(FATAL_ERROR "${target} links ${part}, a part of a merged library, inside ${item}; "
              "link it plainly so that it can be linked through the merged library.")
          endif()
        endforeach()
      endif()
      list(APPEND result "${item}")
      continue()
    endif()
    set(changed ON)
    if(item MATCHES "^\\$<LINK_ONLY:")
      _vp_merged_link(${merged} link)
      list(APPEND result "$<LINK_ONLY:${link}>")
    else()
      list(APPEND result "${name}_usage")
    endif()
  endforeach()
  if(changed)
    set_property(TARGET ${target} PROPERTY ${property} "${result}")
  endif()
endfunction()

function(_vp_targets_of_folder dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _vp_targets_of_folder(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# vp_merge_libraries(): makes the two merged libraries from their parts and
# links every other target of the build with them in place of the parts.
# Call it once, after every target exists.
function(vp_merge_libraries)
  set(install_dir ${CMAKE_INSTALL_LIBDIR}/VarnoPellik)
  get_property(_VP_ALL_PARTS GLOBAL PROPERTY VP_MERGED_PARTS)
  # The core library: the libraries below the windows and every part they
  # link, publicly or privately, down to the outside libraries.
  _vp_parts_linked(core OFF ${VP_CORE_LIBRARIES})
  foreach(part IN LISTS _VP_ALL_PARTS)
    if(part IN_LIST core)
      set(merged ${VP_MERGED_CORE})
    else()
      set(merged ${VP_MERGED_UI})
    endif()
    set_property(GLOBAL APPEND PROPERTY VP_PARTS_OF_${merged} ${part})
    set_property(GLOBAL PROPERTY VP_MERGED_INTO_${part} ${merged})
  endforeach()

  foreach(merged ${VP_MERGED_CORE} ${VP_MERGED_UI})
    get_property(parts GLOBAL PROPERTY VP_PARTS_OF_${merged})
    # A shared library needs a source of its own; everything else is in the parts.
    set(stub ${CMAKE_BINARY_DIR}/merged/${merged}.cpp)
    file(CONFIGURE OUTPUT ${stub} CONTENT "// ${merged}: the archives of its parts, whole.\n")
    add_library(${merged} SHARED ${stub})
    # Every object of every part, in the order the parts were added (the
    # libraries below first), so static initialisers run in that order.
    target_link_libraries(${merged} PRIVATE ${parts})
    list(JOIN parts "," joined)
    set_property(TARGET ${merged} PROPERTY LINK_LIBRARY_OVERRIDE "WHOLE_ARCHIVE,${joined}")
    set_target_properties(${merged} PROPERTIES VP_MERGED_INTO ${merged} INSTALL_RPATH "$ORIGIN" BUILD_RPATH "${VP_LIBRARY_BUILD_RPATH}")
    install(TARGETS ${merged} LIBRARY DESTINATION ${install_dir})

    # What a target that linked a part gets now: the part's include folders
    # and compile settings, the usage of what the part links publicly, and
    # the merged library.
    foreach(part IN LISTS parts)
      add_library(${part}_usage INTERFACE)
      foreach(property INCLUDE_DIRECTORIES SYSTEM_INCLUDE_DIRECTORIES COMPILE_DEFINITIONS COMPILE_OPTIONS COMPILE_FEATURES)
        get_target_property(value ${part} INTERFACE_${property})
        if(value)
          set_property(TARGET ${part}_usage PROPERTY INTERFACE_${property} "${value}")
        endif()
      endforeach()
      # The part's objects come with the merged library, and for its own
      # parts with the whole archives: they must wait for the part all the same.
      add_dependencies(${part}_usage ${part})
      set_property(TARGET ${part} PROPERTY VP_MERGED_INTO ${merged})
      get_target_property(public ${part} INTERFACE_LINK_LIBRARIES)
      if(NOT public)
        set(public)
      endif()
      _vp_merged_link(${merged} usage_links)
      foreach(item IN LISTS public)
        if(item MATCHES "^\\$<LINK_ONLY:")
          continue()
        endif()
        _vp_part_of_item("${item}" name part_merged)
        if(part_merged)
          list(APPEND usage_links ${name}_usage)
        else()
          list(APPEND usage_links "${item}")
        endif()
      endforeach()
      set_property(TARGET ${part}_usage PROPERTY INTERFACE_LINK_LIBRARIES "${usage_links}")
    endforeach()
  endforeach()

  # The parts of the programs that link them statically, found before the
  # links are rewritten below.
  get_property(static_programs GLOBAL PROPERTY VP_STATIC_PROGRAMS)
  foreach(program IN LISTS static_programs)
    get_target_property(links ${program} LINK_LIBRARIES)
    if(NOT links)
      set(links)
    endif()
    _vp_parts_linked(parts_of_${program} ON ${links})
    foreach(part IN LISTS parts_of_${program})
      get_property(merged GLOBAL PROPERTY VP_MERGED_INTO_${part})
      if(NOT merged STREQUAL VP_MERGED_CORE)
        message(FATAL_ERROR "${program} links its parts statically but needs ${part}, a part of ${merged}.")
      endif()
    endforeach()
  endforeach()

  _vp_targets_of_folder(${CMAKE_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(imported ${target} IMPORTED)
    if(imported OR target STREQUAL VP_MERGED_CORE OR target STREQUAL VP_MERGED_UI OR target MATCHES "_usage$")
      continue()
    endif()
    get_property(owner GLOBAL PROPERTY VP_MERGED_INTO_${target})
    if(owner)
      # A part may link only parts and outside libraries: a separate
      # library would be loaded with the merged one, at every start.
      get_target_property(links ${target} LINK_LIBRARIES)
      if(NOT links)
        set(links)
      endif()
      foreach(item IN LISTS links)
        _vp_part_of_item("${item}" name unused)
        if(name IN_LIST VP_SEPARATE_LIBRARIES)
          message(FATAL_ERROR "${target} goes into ${owner} but links ${name}, a library the program loads only when needed.")
        endif()
      endforeach()
    endif()
    get_target_property(type ${target} TYPE)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      _vp_rewrite_link_items(${target} LINK_LIBRARIES)
    endif()
    _vp_rewrite_link_items(${target} INTERFACE_LINK_LIBRARIES)
  endforeach()

  # Such a program counts as inside the core library, so that nothing it
  # links brings that library, and takes the archives of its parts whole, as
  # the core library does, so that their static initialisers run.
  foreach(program IN LISTS static_programs)
    set_property(TARGET ${program} PROPERTY VP_MERGED_INTO ${VP_MERGED_CORE})
    target_link_libraries(${program} PRIVATE ${parts_of_${program}})
    list(JOIN parts_of_${program} "," joined)
    set_property(TARGET ${program} PROPERTY LINK_LIBRARY_OVERRIDE "WHOLE_ARCHIVE,${joined}")
  endforeach()
endfunction()
