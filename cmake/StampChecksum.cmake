# Appends the checksum trailer the program checks at start-up: "KAVREL-SHA256:", the
# SHA-256 of the file as it came from the linker (64 lower-case hexadecimal digits), CR LF.
# Usage: cmake -DFILE=<program file> -P StampChecksum.cmake
if(NOT DEFINED FILE OR NOT EXISTS "${FILE}")
  message(FATAL_ERROR "StampChecksum: no program file given")
endif()

set(tag "KAVREL-SHA256:")
file(SIZE "${FILE}" size)
if(size GREATER_EQUAL 80)
  # A file that already carries a trailer was stamped after its last link: leave it be.
  math(EXPR tail "${size} - 80")
  file(READ "${FILE}" last HEX OFFSET ${tail} LIMIT 14)
  string(HEX "${tag}" tagHex)
  if(last STREQUAL tagHex)
    return()
  endif()
endif()

file(SHA256 "${FILE}" hash)
file(APPEND "${FILE}" "${tag}${hash}\r\n")
