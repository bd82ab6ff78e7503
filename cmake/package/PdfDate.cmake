# cmake -DPDF=file -DSOURCE_DIR=dir -P PdfDate.cmake
# A PDF the build writes carries the time it was written: it takes the
# commit's time instead (SOURCE_DATE_EPOCH when set), so the same commit makes
# the same file. The date keeps its length, so the file's offsets stay right.
set(epoch "$ENV{SOURCE_DATE_EPOCH}")
if(epoch STREQUAL "")
  execute_process(COMMAND git -C "${SOURCE_DIR}" log -1 --format=%ct
                  OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
if(NOT epoch MATCHES "^[0-9]+$")
  return()
endif()
set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
string(TIMESTAMP date "%Y%m%d%H%M%S" UTC)
execute_process(COMMAND perl -pi -e "s{/CreationDate \\(D:[0-9]{14}Z\\)}{/CreationDate (D:${date}Z)}g" "${PDF}"
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cannot set the date of ${PDF}")
endif()
