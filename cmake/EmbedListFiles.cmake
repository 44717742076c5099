# cmake -DOUTPUT=file.cpp -DLANG_DIR=dir -DLISTS="a;b" -P EmbedListFiles.cmake
# Writes BuiltInListText(list): the bytes of LANG_DIR/<list>.eng, escaped byte by byte so that any text passes.
set(body "")
foreach(list ${LISTS})
    file(READ "${LANG_DIR}/${list}.eng" hex HEX)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" escaped "${hex}")
    string(APPEND body "    if (list == \"${list}\")\n        return std::string_view(\"${escaped}\", sizeof(\"${escaped}\") - 1);\n")
endforeach()
file(WRITE "${OUTPUT}.new" "// Generated from the English list files; do not edit.\n#include <string_view>\n\nnamespace ovra {\n\nstd::string_view BuiltInListText(std::string_view list) {\n${body}    return {};\n}\n\n} // namespace ovra\n")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
