# cmake -DIN=FILE -DOUT=FILE.cpp -DSYMBOL=NAME -P K2Embed.cmake
# Writes a C++ source that holds the bytes of IN as `const uint8_t NAME[]` and
# their count as `const size_t NAMESize`, so that a program carries a file of
# its own (the game's built-in icon) wherever it is installed.
file(READ "${IN}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# Sixteen bytes a line.
string(REGEX REPLACE "((0x..,){16})" "\\1\n    " bytes "${bytes}")
get_filename_component(name "${IN}" NAME)
file(WRITE "${OUT}.part"
  "// The bytes of ${name}, written by cmake/K2Embed.cmake at build time.\n"
  "#include <cstddef>\n#include <cstdint>\n\n"
  "extern const uint8_t ${SYMBOL}[];\nextern const size_t ${SYMBOL}Size;\n\n"
  "const uint8_t ${SYMBOL}[] = {\n    ${bytes}\n};\n"
  "const size_t ${SYMBOL}Size = sizeof(${SYMBOL});\n")
file(RENAME "${OUT}.part" "${OUT}")
