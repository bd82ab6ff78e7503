# vp_write_copyright(OUTPUT)
# The package's copyright file in Debian's machine-readable form: the
# program under the agreement the program shows (LICENSE at the top of the
# tree), and each part of another origin the package carries with its own
# licence, as LICENSE's article on accompanying material says: the postal
# dictionaries (from the postal-code data of an npm package), the font
# package (the IPA fonts it seals) and the name dictionary (from the person
# names of the IPA dictionary). The fonts' and the dictionary's licence texts
# are read from the copyright files of the Debian packages the build takes
# them from, so they are the texts of the files shipped.

# The stanza's indented text: blank lines become " .", every line one space in.
function(vp_copyright_text text out)
  string(STRIP "${text}" text)
  string(REGEX REPLACE "\n\n" "\n.\n" text "${text}")
  string(REPLACE "\n" "\n " text "${text}")
  set(${out} " ${text}" PARENT_SCOPE)
endfunction()

# The paragraph that begins with FIRST_LINE in a Debian copyright file, up to
# the next paragraph; empty if the file or the paragraph is not there.
function(vp_copyright_paragraph file first_line out)
  set(paragraph)
  if(EXISTS ${file})
    file(READ ${file} content)
    # A paragraph's first line follows a blank line.
    string(FIND "${content}" "\n\n${first_line}\n" at)
    if(at GREATER_EQUAL 0)
      math(EXPR at "${at} + 2")
      string(SUBSTRING "${content}" ${at} -1 rest)
      string(REGEX REPLACE "\n\n.*" "" paragraph "${rest}")
    endif()
  endif()
  if(paragraph STREQUAL "")
    message(WARNING "${file} holds no paragraph \"${first_line}\": the package's copyright file lacks its text")
  endif()
  set(${out} "${paragraph}" PARENT_SCOPE)
endfunction()

function(vp_write_copyright output)
  set(resources usr/share/VarnoPellik/resources)
  # The data package's name and version, as the postal build pins them.
  get_directory_property(postal_package DIRECTORY ${CMAKE_SOURCE_DIR}/tools/postal DEFINITION VP_POSTAL_PACKAGE)
  get_directory_property(postal_version DIRECTORY ${CMAKE_SOURCE_DIR}/tools/postal DEFINITION VP_POSTAL_VERSION)
  file(READ ${CMAKE_SOURCE_DIR}/LICENSE agreement)
  vp_copyright_text("${agreement}" agreement)
  set(text
    "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
    "Upstream-Name: VarnoPellik\n"
    "Source: https://www.tessaro.invalid/varnopellik/\n\n"
    "Files: *\n"
    "Copyright: 2026 TESSARO\n"
    "License: LicenseRef-VarnoPellik-agreement\n\n")

  string(APPEND text
    "Files: ${resources}/postal-address.dic ${resources}/postal-office.dic\n"
    "Copyright: 2014- Aoki Makoto, Ninton G.K.\n"
    "License: Expat\n"
    "Comment: Built from the postal-code data of the npm package ${postal_package}\n"
    " ${postal_version}, which carries Japan Post's postal-code data of addresses\n"
    " and of large business offices. Japan Post claims no copyright in that data.\n\n")

  set(ipa_copyright_file /usr/share/doc/fonts-ipafont-mincho/copyright)
  set(ipa_holder "Japanese Character Information Technology Promotion Council (CITPC)")
  vp_copyright_paragraph(${ipa_copyright_file} "Files: *.ttf" ipa_files)
  string(REGEX MATCH "\nCopyright: ([^\n]*)" match "${ipa_files}")
  if(CMAKE_MATCH_1)
    set(ipa_holder "${CMAKE_MATCH_1}")
  endif()
  string(APPEND text
    "Files: ${resources}/.font-package-1.0.ktmg\n"
    "Copyright: ${ipa_holder}\n"
    "License: IPA-1\n"
    "Comment: The IPA Mincho (ipam.ttf) and IPA Gothic (ipag.ttf) fonts, sealed\n"
    " unchanged in the program's font package and unpacked at its first start.\n\n")

  set(ipadic_copyright_file /usr/share/doc/mecab-ipadic/copyright)
  if(TARGET seimei_dic)
    vp_copyright_paragraph(${ipadic_copyright_file} "Files: *" ipadic_files)
    string(REGEX REPLACE "^Files: [^\n]*\n" "" ipadic_files "${ipadic_files}")
    if(ipadic_files STREQUAL "")
      set(ipadic_files "Copyright: 2000-2003 Nara Institute of Science and Technology\nLicense: BSD-3-Clause-with-ICOT-term")
    endif()
    string(APPEND text
      "Files: ${resources}/seimei.dic\n"
      "${ipadic_files}\n"
      "Comment: Built from the person names of the IPA dictionary (mecab-ipadic).\n\n")
  endif()

  string(APPEND text "License: LicenseRef-VarnoPellik-agreement\n${agreement}\n\n")
  string(APPEND text
    "License: Expat\n"
    " Permission is hereby granted, free of charge, to any person obtaining a copy\n"
    " of this software and associated documentation files (the \"Software\"), to deal\n"
    " in the Software without restriction, including without limitation the rights\n"
    " to use, copy, modify, merge, publish, distribute, sublicense, and/or sell\n"
    " copies of the Software, and to permit persons to whom the Software is\n"
    " furnished to do so, subject to the following conditions:\n"
    " .\n"
    " The above copyright notice and this permission notice shall be included in\n"
    " all copies or substantial portions of the Software.\n"
    " .\n"
    " THE SOFTWARE IS PROVIDED \"AS IS\", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR\n"
    " IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY,\n"
    " FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT. IN NO EVENT SHALL THE\n"
    " AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER\n"
    " LIABILITY, WHETHER IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM,\n"
    " OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER DEALINGS IN\n"
    " THE SOFTWARE.\n")
  vp_copyright_paragraph(${ipa_copyright_file} "License: IPA-1" ipa_license)
  if(NOT ipa_license STREQUAL "")
    string(APPEND text "\n${ipa_license}\n")
  endif()
  file(WRITE ${output} "${text}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/LICENSE)
endfunction()
