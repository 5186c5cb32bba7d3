# cmake -DBROTLI=<program> -DFILES=<list> -DOUTPUT=<source file> -P embed_assets.cmake
#
# Writes the table that src/shell/asset_table.hpp declares.

cmake_minimum_required(VERSION 3.25)

function(bytes_literal variable hex)
    string(REGEX REPLACE "(..)" "\\\\x\\1" escaped "${hex}")
    set(${variable} "\"${escaped}\"sv" PARENT_SCOPE)
endfunction()

function(compressed_literal variable file)
    execute_process(COMMAND "${BROTLI}" --best --force "--output=${OUTPUT}.br" "${file}" COMMAND_ERROR_IS_FATAL ANY)
    file(READ "${OUTPUT}.br" hex HEX)
    file(REMOVE "${OUTPUT}.br")
    bytes_literal(literal "${hex}")
    set(${variable} "${literal}" PARENT_SCOPE)
endfunction()

function(script_digests_literal variable file)
    file(READ "${file}" rest)
    set(digests "")
    while(rest MATCHES "<script[^>]*>(.*)")
        set(rest "${CMAKE_MATCH_1}")
        string(FIND "${rest}" "</script>" length)
        string(SUBSTRING "${rest}" 0 ${length} script)
        string(SUBSTRING "${rest}" ${length} -1 rest)
        string(SHA256 digest "${script}")
        string(APPEND digests "${digest}")
    endwhile()
    bytes_literal(literal "${digests}")
    set(${variable} "${literal}" PARENT_SCOPE)
endfunction()

set(entries "")
foreach(file IN LISTS FILES)
    cmake_path(GET file FILENAME name)
    compressed_literal(content "${file}")
    set(digests "{}")
    if(name MATCHES "\\.html$")
        script_digests_literal(digests "${file}")
    endif()
    string(APPEND entries "        {\"/${name}\", ${content}, ${digests}},\n")
endforeach()

file(WRITE "${OUTPUT}" "\
#include \"shell/asset_table.hpp\"

std::span<const vendarilo::AssetEntry> vendarilo::asset_table() {
    using namespace std::string_view_literals;
    static constexpr AssetEntry entries[] = {
${entries}    };
    return entries;
}
")
