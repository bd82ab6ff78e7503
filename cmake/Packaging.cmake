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

# AppStream: what software centres show of the program.
configure_file(${CMAKE_SOURCE_DIR}/resources/linux/jp.co.tessaro.VarnoPellik.metainfo.xml
  ${CMAKE_BINARY_DIR}/linux/jp.co.tessaro.VarnoPellik.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/linux/jp.co.tessaro.VarnoPellik.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Manual pages of the installed programs, made by help2man from their --help
# and --version answers, so the page and the program never disagree.
set(VP_MAN_PROGRAMS VarnoPellik book-exchange design-render list-render varno-thumbnailer
  KVMTAgent KVMTView KVMTUpdate KVMTHtmlView PVQDownload)
# The one line each page's NAME section gives.
set(vp_man_name_VarnoPellik "address books and Japanese greeting-card printing")
set(vp_man_name_book-exchange "move contacts between address books and CSV, vCard or XML files")
set(vp_man_name_design-render "print a design once per addressee of an address book to PDF")
set(vp_man_name_list-render "print the contact list of an address book to PDF")
set(vp_man_name_varno-thumbnailer "thumbnails of designs for file managers")
set(vp_man_name_KVMTAgent "check for a newer build and show service messages")
set(vp_man_name_KVMTView "the local update window")
set(vp_man_name_KVMTUpdate "download and check a newer build")
set(vp_man_name_KVMTHtmlView "the service-message window")
set(vp_man_name_PVQDownload "download and unpack a service-message archive")
find_program(VP_HELP2MAN help2man)
find_program(VP_GZIP gzip)
if(VP_HELP2MAN AND VP_GZIP)
  set(vp_man_pages)
  foreach(program IN LISTS VP_MAN_PROGRAMS)
    if(NOT TARGET ${program})
      continue()
    endif()
    set(page ${CMAKE_BINARY_DIR}/man/${program}.1)
    add_custom_command(OUTPUT ${page}.gz
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
      COMMAND ${CMAKE_COMMAND} -E env LANG=C.UTF-8 LC_ALL=C.UTF-8
              ${VP_HELP2MAN} --no-info --no-discard-stderr --section=1 --source=VarnoPellik
              "--name=${vp_man_name_${program}}"
              --version-string=${PROJECT_VERSION} --output=${page} $<TARGET_FILE:${program}>
      # No time stamp in the archive, so the same build makes the same package.
      COMMAND ${VP_GZIP} -9nf ${page}
      DEPENDS ${program}
      COMMENT "Manual page of ${program}"
      VERBATIM)
    list(APPEND vp_man_pages ${page}.gz)
  endforeach()
  add_custom_target(man_pages ALL DEPENDS ${vp_man_pages})
  install(FILES ${vp_man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
  message(WARNING "help2man or gzip not found (package help2man): no manual pages are made")
endif()

# The package's own documents: its copyright and its change log.
set(vp_package_name varnopellik)
set(vp_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/${vp_package_name})
install(FILES ${CMAKE_SOURCE_DIR}/resources/linux/copyright DESTINATION ${vp_doc_dir})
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
# formats and translations, and the desktop's file-type and application caches.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "fonts-ipafont-mincho, fonts-ipafont-gothic, fonts-ipaexfont-mincho, qt6-image-formats-plugins, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk, printer-driver-cups-pdf")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR}/packages)
set(CPACK_STRIP_FILES ON)
include(CPack)

