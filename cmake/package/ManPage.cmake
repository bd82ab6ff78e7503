# cmake -DPROGRAM=path -DNAME=name -DSUMMARY=text -DSECTIONS=file -DSEE_ALSO=a,b
#       -DVERSION=v -DOUTPUT=page -P ManPage.cmake
# Writes the manual page of a program from its own --help answer, so the page
# and the program never disagree: the usage lines make the synopsis, the text
# before the options the description, then the options and the exit status,
# followed by the sections all the programs share (environment, files) and the
# pages of the other programs.
cmake_policy(VERSION 3.25)
execute_process(COMMAND ${CMAKE_COMMAND} -E env LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 QT_QPA_PLATFORM=offscreen
                        "${PROGRAM}" --help
                OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --help failed")
endif()

# roff escapes: backslashes, hyphens as minus signs, and a leading dot or quote.
function(vp_roff out text)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REGEX REPLACE "^([.'])" "\\\\&\\1" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Japanese text has no spaces where groff may break a line: an optional break
# point (\:) after each kana and each punctuation mark lets it fill lines
# without warnings, and lines are filled without adjusting (.ad l).
set(vp_breaks 。 、 ） 」 ・ ぁ あ ぃ い ぅ う ぇ え ぉ お か が き ぎ く ぐ け げ こ ご さ ざ し じ す ず せ ぜ そ ぞ
  た だ ち ぢ っ つ づ て で と ど な に ぬ ね の は ば ぱ ひ び ぴ ふ ぶ ぷ へ べ ぺ ほ ぼ ぽ ま み む め も ゃ や ゅ ゆ
  ょ よ ら り る れ ろ わ を ん ア イ ウ ェ エ オ カ ガ キ ク グ ケ ゲ コ ゴ サ ザ シ ジ ス ズ セ ソ タ ダ チ ッ ツ テ デ ト ド
  ナ ニ ヌ ネ ノ ハ バ パ ヒ ビ ピ フ ブ プ ヘ ベ ペ ホ ボ ポ マ ミ ム メ モ ャ ュ ョ ラ リ ル レ ロ ワ ン ー)
# A line of the help that ends in Japanese goes on with the next one without a
# space (\c).
function(vp_breakable out text)
  set(joined OFF)
  if(text MATCHES "[^ -~]$")
    set(joined ON)
  endif()
  foreach(c IN LISTS vp_breaks)
    string(REPLACE "${c}" "${c}\\:" text "${text}")
  endforeach()
  if(joined)
    string(APPEND text "\\c")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

string(REPLACE ";" "\\;" help "${help}")
string(REPLACE "\n" ";" lines "${help}")
set(part synopsis)
set(synopsis "")
set(description "")
set(options "")
set(exit_status "")
foreach(line IN LISTS lines)
  set(form "")
  if(line MATCHES "^使い方: (.*)$")
    set(form "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^  または: (.*)$")
    set(form "${CMAKE_MATCH_1}")
  endif()
  if(NOT form STREQUAL "")
    vp_roff(text "${form}")
    string(APPEND synopsis ".br\n${text}\n")
    set(part description)
    continue()
  endif()
  if(line STREQUAL "オプション:")
    set(part options)
    continue()
  endif()
  if(line STREQUAL "終了ステータス:")
    set(part exit_status)
    continue()
  endif()
  if(line STREQUAL "")
    if(part STREQUAL "description")
      string(APPEND description ".PP\n")
    endif()
    continue()
  endif()
  if(part STREQUAL "description")
    vp_roff(text "${line}")
    vp_breakable(text "${text}")
    string(APPEND description "${text}\n")
  elseif(part STREQUAL "options")
    # "  --name VALUE  text", continued on lines indented further.
    if(line MATCHES "^  (-[^ ]+( [^ ]+)*)  +(.*)$")
      vp_roff(option "${CMAKE_MATCH_1}")
      vp_roff(text "${CMAKE_MATCH_3}")
      vp_breakable(text "${text}")
      string(APPEND options ".TP\n.B ${option}\n${text}\n")
    else()
      string(STRIP "${line}" line)
      vp_roff(text "${line}")
      vp_breakable(text "${text}")
      string(APPEND options "${text}\n")
    endif()
  elseif(part STREQUAL "exit_status")
    string(STRIP "${line}" line)
    vp_roff(text "${line}")
    vp_breakable(text "${text}")
    string(APPEND exit_status "${text}\n.br\n")
  endif()
endforeach()
if(exit_status STREQUAL "")
  set(exit_status "0  成功\n.br\n2  引数の誤り\n.br\n")
endif()

string(TOUPPER "${NAME}" title)
vp_roff(summary "${SUMMARY}")
file(STRINGS "${SECTIONS}" shared_lines ENCODING UTF-8)
set(shared "")
foreach(line IN LISTS shared_lines)
  if(NOT line MATCHES "^[.]")
    vp_breakable(line "${line}")
  endif()
  string(APPEND shared "${line}\n")
endforeach()
set(see_also "")
string(REPLACE "," ";" others "${SEE_ALSO}")
foreach(other IN LISTS others)
  if(NOT other STREQUAL NAME)
    vp_roff(other_name "${other}")
    list(APPEND see_also "\\fB${other_name}\\fR(1)")
  endif()
endforeach()
list(JOIN see_also ", " see_also)
vp_roff(name "${NAME}")
file(WRITE "${OUTPUT}"
  ".TH ${title} 1 \"\" \"VarnoPellik ${VERSION}\" \"ユーザコマンド\"\n.ad l\n"
  ".SH 名前\n${name} \\- ${summary}\n"
  ".SH 書式\n${synopsis}"
  ".SH 説明\n${description}"
  ".SH オプション\n${options}"
  ".SH 終了ステータス\n${exit_status}"
  "${shared}${see_also}\n")
