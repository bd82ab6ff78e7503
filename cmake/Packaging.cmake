# The Debian package (the target "package", or cpack -G DEB after a build),
# in build/packages/: everything
# `cmake --install` puts under the prefix, installed under /usr, with its
# dependencies read from the built files by dpkg-shlibdeps. Also here: the
# command-line tools a user runs, the manual pages made from the programs'
# own --help text, the AppStream metainfo and the package's documents.

set(vp_private_libdir ${CMAKE_INSTALL_LIBDIR}/VarnoPellik)

# The command-line tools a user may run: printing a design per addressee or
# a contact list to PDF, and moving contacts between books and files.
foreach(tool design-render list-render book-exchange)
  if(TARGET ${tool})
    set_target_properties(${tool} PROPERTIES INSTALL_RPATH "$ORIGIN/../${vp_private_libdir}")
    install(TARGETS ${tool} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

# The kit's helpers, which the program starts and a user never does: in the
# program's private folder of programs, where the kit looks for them
# (vp::Paths::kitProgramDirectory), with no manual page.
set(vp_kit_programs KVMTAgent KVMTView KVMTUpdate KVMTHtmlView PVQDownload)
set(vp_kit_dir ${CMAKE_INSTALL_LIBEXECDIR}/VarnoPellik)
foreach(helper IN LISTS vp_kit_programs)
  if(TARGET ${helper})
    set_target_properties(${helper} PROPERTIES INSTALL_RPATH "$ORIGIN/../../${vp_private_libdir}")
    install(TARGETS ${helper} RUNTIME DESTINATION ${vp_kit_dir})
  endif()
endforeach()

# AppStream: what software centres show of the program.
configure_file(${CMAKE_SOURCE_DIR}/resources/linux/jp.co.tessaro.VarnoPellik.metainfo.xml
  ${CMAKE_BINARY_DIR}/linux/jp.co.tessaro.VarnoPellik.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/linux/jp.co.tessaro.VarnoPellik.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Manual pages of the programs a user runs, in Japanese like the programs,
# made from their own --help answers (cmake/package/ManPage.cmake), so the
# page and the program never disagree.
set(VP_MAN_PROGRAMS VarnoPellik book-exchange design-render list-render varno-thumbnailer)
# The one line each page's name section gives.
set(vp_man_name_VarnoPellik "住所録と、はがき・封筒・ラベルの宛名印刷")
set(vp_man_name_book-exchange "住所録と CSV・vCard・XML ファイルの間で連絡先を移す")
set(vp_man_name_design-render "住所録の宛先ごとにデザインを PDF に印刷する")
set(vp_man_name_list-render "住所録の連絡先一覧を PDF に印刷する")
set(vp_man_name_varno-thumbnailer "ファイルマネージャのためのデザインのサムネイル")
find_program(VP_GZIP gzip)
if(VP_GZIP)
  set(vp_man_pages)
  set(vp_man_see_also)
  foreach(program IN LISTS VP_MAN_PROGRAMS)
    if(TARGET ${program})
      list(APPEND vp_man_see_also ${program})
    endif()
  endforeach()
  list(JOIN vp_man_see_also "," vp_man_see_also)
  foreach(program IN LISTS VP_MAN_PROGRAMS)
    if(NOT TARGET ${program})
      continue()
    endif()
    set(page ${CMAKE_BINARY_DIR}/man/${program}.1)
    add_custom_command(OUTPUT ${page}.gz
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
      COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${program}> -DNAME=${program}
              "-DSUMMARY=${vp_man_name_${program}}" -DSECTIONS=${CMAKE_SOURCE_DIR}/cmake/package/man-sections.roff
              -DSEE_ALSO=${vp_man_see_also} -DVERSION=${PROJECT_VERSION} -DOUTPUT=${page}
              -P ${CMAKE_SOURCE_DIR}/cmake/package/ManPage.cmake
      # No time stamp in the archive, so the same build makes the same package.
      COMMAND ${VP_GZIP} -9nf ${page}
      DEPENDS ${program} ${CMAKE_SOURCE_DIR}/cmake/package/ManPage.cmake
              ${CMAKE_SOURCE_DIR}/cmake/package/man-sections.roff
      COMMENT "Manual page of ${program}"
      VERBATIM)
    list(APPEND vp_man_pages ${page}.gz)
  endforeach()
  add_custom_target(man_pages ALL DEPENDS ${vp_man_pages})
  install(FILES ${vp_man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
  message(WARNING "gzip not found: no manual pages are made")
endif()

# The package's own documents: its copyright and its change log.
set(vp_package_name varnopellik)
set(vp_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/${vp_package_name})
# The copyright file in Debian's machine-readable form: the program's
# agreement and the licences of the parts of other origin it carries.
include(${CMAKE_SOURCE_DIR}/cmake/package/Copyright.cmake)
vp_write_copyright(${CMAKE_BINARY_DIR}/linux/copyright)
install(FILES ${CMAKE_BINARY_DIR}/linux/copyright DESTINATION ${vp_doc_dir})
# What lintian reports that the package keeps on purpose, each with its reason.
install(FILES ${CMAKE_SOURCE_DIR}/resources/linux/varnopellik.lintian-overrides
  DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME ${vp_package_name})
file(WRITE ${CMAKE_BINARY_DIR}/linux/changelog
  "${vp_package_name} (${PROJECT_VERSION}) stable; urgency=medium\n\n"
  "  * Release ${PROJECT_VERSION}.\n\n"
  " -- VarnoPellik developers <varnopellik@tessaro.invalid>  Tue, 01 Dec 2026 00:00:00 +0000\n")
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/linux/changelog.gz
  COMMAND ${VP_GZIP} -9nkf ${CMAKE_BINARY_DIR}/linux/changelog
  DEPENDS ${CMAKE_BINARY_DIR}/linux/changelog
  VERBATIM)
add_custom_target(package_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/linux/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/linux/changelog.gz DESTINATION ${vp_doc_dir})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${vp_package_name})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR TESSARO)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "address books and Japanese greeting-card printing")
# The long description in lines a package manager shows as they are.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "VarnoPellik keeps address books for private and business correspondence in"
  "Japan and prints greeting postcards, envelopes and label sheets, one design"
  "per addressee, with the address, name and postal code in vertical or"
  "horizontal Japanese writing, the postal-code boxes and the customer barcode.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "VarnoPellik developers <varnopellik@tessaro.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.tessaro.invalid/varnopellik/")
# Dependencies from the libraries the built files link; the project's own
# libraries are found in its private folder.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/lib ${CMAKE_BINARY_DIR}/lib/VarnoPellik
  ${CMAKE_BINARY_DIR}/lib/VarnoPellik/plugins)
# What the program needs besides linked libraries: its fonts, Qt's image
# formats and translations, and xdg-email, through which it shares.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "fonts-ipafont-mincho, fonts-ipafont-gothic, fonts-ipaexfont-mincho, qt6-image-formats-plugins, qt6-translations-l10n, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk, printer-driver-cups-pdf")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR}/packages)
set(CPACK_STRIP_FILES ON)
# The package's times from the commit, and no maintainer scripts (cmake/package/).
configure_file(${CMAKE_SOURCE_DIR}/cmake/package/ProjectConfig.cmake.in
  ${CMAKE_BINARY_DIR}/linux/CPackProjectConfig.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/linux/CPackProjectConfig.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/package/Repack.cmake)
include(CPack)

# vp_strip_installed_files()
# Called last, once every install rule exists: an install with --strip (the
# package's) strips every ELF file it installed as Debian does.
# The debug information the package's stripped files leave behind, beside
# the package, where a debugger is pointed to it (docs/deployment.md); kept
# by a release build, whose package is the one that ships. Empty: none kept.
set(vp_debug_info_default)
if(VP_RELEASE_FLAGS)
  set(vp_debug_info_default ${CMAKE_BINARY_DIR}/packages/debug)
endif()
set(VP_DEBUG_INFO_DIR "${vp_debug_info_default}" CACHE PATH "Folder the package's debug information goes to")
function(vp_strip_installed_files)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/package/StripInstalled.cmake.in
    ${CMAKE_BINARY_DIR}/linux/StripInstalled.cmake @ONLY)
  install(SCRIPT ${CMAKE_BINARY_DIR}/linux/StripInstalled.cmake)
endfunction()

