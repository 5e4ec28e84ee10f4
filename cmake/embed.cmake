# Text written into the program's output that is code in another language
# (the PostScript prolog, the SVG document's script) lives in files of that
# language and is compiled in at build time:
#
#     voziv_embed(TARGET voziv_core FILE src/chart/svg/script.js SYMBOL svgScript CDATA)
#
# generates a source file, added to TARGET, that defines
#     extern const std::string_view voziv::<SYMBOL>;
# holding the file's bytes. The file is converted again whenever it changes.
# The build fails where the file holds a NUL byte, or, with CDATA (the text
# goes inside <script><![CDATA[ ... ]]></script>), the three characters that
# end the CDATA section or "</script" in any case, which ends the script
# where the document is read as HTML.
#
# The same file, run with cmake -P, does the conversion:
#     cmake -DINPUT=file -DOUTPUT=file.cpp -DSYMBOL=name -DCDATA=ON|OFF -P embed.cmake

if(NOT CMAKE_SCRIPT_MODE_FILE)
    set(VOZIV_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_FILE})

    function(voziv_embed)
        cmake_parse_arguments(PARSE_ARGV 0 EMBED "CDATA" "TARGET;FILE;SYMBOL" "")
        if(NOT EMBED_TARGET OR NOT EMBED_FILE OR NOT EMBED_SYMBOL)
            message(FATAL_ERROR "voziv_embed: TARGET, FILE and SYMBOL are needed")
        endif()
        set(input ${CMAKE_CURRENT_SOURCE_DIR}/${EMBED_FILE})
        set(output ${CMAKE_CURRENT_BINARY_DIR}/embedded/${EMBED_SYMBOL}.cpp)
        set(cdata OFF)
        if(EMBED_CDATA)
            set(cdata ON)
        endif()
        add_custom_command(
            OUTPUT ${output}
            COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${output}
                    -DSYMBOL=${EMBED_SYMBOL} -DCDATA=${cdata} -P ${VOZIV_EMBED_SCRIPT}
            DEPENDS ${input} ${VOZIV_EMBED_SCRIPT}
            COMMENT "Embedding ${EMBED_FILE} as voziv::${EMBED_SYMBOL}"
            VERBATIM)
        target_sources(${EMBED_TARGET} PRIVATE ${output})
    endfunction()

    return()
endif()

# The bytes as a list "0xhh,0xhh,...," (file(READ HEX) writes lower case).
# Every entry starts with "0x" and no other place can, so a search for a
# sequence of entries finds only whole bytes.
file(READ "${INPUT}" hex HEX)
string(REGEX REPLACE "(..)" "0x\\1," bytes "${hex}")

string(FIND "${bytes}" "0x00," nul)
if(NOT nul EQUAL -1)
    math(EXPR at "${nul} / 5")
    message(FATAL_ERROR "${INPUT}: a NUL byte at offset ${at}; it cannot be embedded")
endif()

if(CDATA)
    if(bytes MATCHES "0x5d,0x5d,0x3e,")
        message(FATAL_ERROR "${INPUT} holds \"]]>\", which would end the document's CDATA section")
    endif()
    # "</script" with the letters in either case.
    if(bytes MATCHES "0x3c,0x2f,0x(53|73),0x(43|63),0x(52|72),0x(49|69),0x(50|70),0x(54|74),")
        message(FATAL_ERROR "${INPUT} holds \"</script\" (in some case), which would end the script where the document is read as HTML")
    endif()
endif()

# A string literal of hex escapes, 20 bytes to a line: each escape is
# followed by another or by the closing quote, so none runs on.
string(REPEAT "0x..," 20 line)
string(REGEX REPLACE "(${line})" "\\1\n" lines "${bytes}")
string(REGEX REPLACE "0x(..)," "\\\\x\\1" escaped "${lines}")
string(REPLACE "\n" "\"\n    \"" escaped "${escaped}")
get_filename_component(name "${INPUT}" NAME)
file(WRITE "${OUTPUT}.new"
    "// Generated from ${name} at build time; edit that file instead.\n"
    "#include <string_view>\n\n"
    "namespace voziv {\n\n"
    "namespace {\n"
    "constexpr char bytes[] =\n"
    "    \"${escaped}\";\n"
    "}  // namespace\n\n"
    "extern const std::string_view ${SYMBOL};\n"
    "const std::string_view ${SYMBOL}(bytes, sizeof bytes - 1);\n\n"
    "}  // namespace voziv\n")
file(RENAME "${OUTPUT}.new" "${OUTPUT}")
