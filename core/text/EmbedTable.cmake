# cmake -DINPUT=<table.txt> -DOUTPUT=<file.cpp> -DSYMBOL=<name> -P EmbedTable.cmake
#
# Writes a C++ file defining tessaland::embedded::<SYMBOL> as the bytes of
# INPUT and <SYMBOL>_SIZE as their count. Bytes rather than a string literal,
# so no character in a table (quotes, backslashes, Cyrillic) needs escaping.

foreach(var INPUT OUTPUT SYMBOL)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "EmbedTable.cmake needs -D${var}=...")
  endif()
endforeach()

file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")

string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# Sixteen bytes to a line keeps the generated file readable in a diff tool.
string(REPEAT "0x..," 16 line_pattern)
string(REGEX REPLACE "(${line_pattern})" "\\1\n  " bytes "${bytes}")

get_filename_component(source_name "${INPUT}" NAME)
file(WRITE "${OUTPUT}"
"// Generated from ${source_name} by EmbedTable.cmake. Edit the table, not this file.
#include \"core/text/EmbeddedTables.h\"

namespace tessaland::embedded {

const unsigned char ${SYMBOL}[] = {
  ${bytes}0x00};
const std::size_t ${SYMBOL}_SIZE = ${size};

}  // namespace tessaland::embedded
")
