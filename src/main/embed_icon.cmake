# cmake -DINPUT=<raw RGBA file> -DOUTPUT=<header> -P embed_icon.cmake
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE "${OUTPUT}.tmp" "#pragma once\n// Generated from icons/logo-16.rgba.\n#include <array>\n#include <cstdint>\nnamespace kovaplan {\ninline constexpr std::array<std::uint8_t, ${size}> kWindowIconRgba{${bytes}};\n}\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
