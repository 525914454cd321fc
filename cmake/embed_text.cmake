# cmake -DINPUT=file -DOUTPUT=file.cpp -DSYMBOL=name -P embed_text.cmake
# Writes a source that holds the bytes of INPUT as the array geo::<SYMBOL>Bytes and their
# count as geo::<SYMBOL>Size, so that the program carries a resource it must never be
# without (the TAS fields of the shipped template) whatever folder it runs in.
file(READ ${INPUT} content HEX)
string(LENGTH "${content}" hexLength)
math(EXPR size "${hexLength} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${content}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
set(text "// Written by the build from ${INPUT}; do not edit.\n#include <cstddef>\n\nnamespace geo {\n")
string(APPEND text "extern const unsigned char ${SYMBOL}Bytes[];\nextern const std::size_t ${SYMBOL}Size;\n")
string(APPEND text "const unsigned char ${SYMBOL}Bytes[] = {\n${bytes}0x00};\n")
string(APPEND text "const std::size_t ${SYMBOL}Size = ${size};\n}  // namespace geo\n")
file(WRITE ${OUTPUT}.tmp "${text}")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
