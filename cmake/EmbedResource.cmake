# Run as a script: turns INPUT into a C++ file OUTPUT that registers the bytes under NAME.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" len)
math(EXPR size "${len} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
string(MAKE_C_IDENTIFIER "${NAME}" ident)
file(WRITE "${OUTPUT}" "#include \"toolkit/Resources.h\"\nnamespace {\nconst uint8_t Data_${ident}[${size} + 1] = {\n${bytes}0};\nTResourceRegistration Reg_${ident}(\"${NAME}\", Data_${ident}, ${size});\n}  // namespace\n")
