# Text written into the program's output that is code in another language
# (the PostScript prolog, the browser scripts and style) lives in files of
# that language and is compiled in at build time:
#
#     voziv_embed(TARGET voziv_core FILE src/write/ps/prolog.ps SYMBOL prolog)
#
# generates a source file, added to TARGET, that defines
#     extern const std::string_view voziv::<SYMBOL>;
# holding the file's bytes; with FILES instead of FILE, the bytes of several
# files joined in that order. They are converted again whenever they change.
# The build fails where the file holds a NUL byte, or, with CDATA (the text
# goes inside <script><![CDATA[ ... ]]></script>), the three characters that
# end the CDATA section or "</script" in any case, which ends the script
# where the document is read as HTML.
#
# With HTML (the text goes inside a <script> or <style> element of an HTML
# page) the build fails
# where they hold "</script", "</style" or "<!--" in any case, and the
# generated file also defines
#     extern const std::string_view voziv::<SYMBOL>Hash;
# as "sha256-<base64>", the source a Content-Security-Policy allows the
# element by.
#
# The same file, run with cmake -P, does the conversion:
#     cmake -DINPUT=file[|file...] -DOUTPUT=file.cpp -DSYMBOL=name -DCDATA=ON|OFF
#           -DHTML=ON|OFF -P embed.cmake

if(NOT CMAKE_SCRIPT_MODE_FILE)
    set(VOZIV_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_FILE})

    function(voziv_embed)
        cmake_parse_arguments(PARSE_ARGV 0 EMBED "CDATA;HTML" "TARGET;FILE;SYMBOL" "FILES")
        list(APPEND EMBED_FILES ${EMBED_FILE})
        if(NOT EMBED_TARGET OR NOT EMBED_FILES OR NOT EMBED_SYMBOL)
            message(FATAL_ERROR "voziv_embed: TARGET, FILE and SYMBOL are needed")
        endif()
        list(TRANSFORM EMBED_FILES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE inputs)
        list(JOIN inputs "|" input)
        set(output ${CMAKE_CURRENT_BINARY_DIR}/embedded/${EMBED_SYMBOL}.cpp)
        set(cdata OFF)
        if(EMBED_CDATA)
            set(cdata ON)
        endif()
        set(html OFF)
        if(EMBED_HTML)
            set(html ON)
        endif()
        add_custom_command(
            OUTPUT ${output}
            COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${output}
                    -DSYMBOL=${EMBED_SYMBOL} -DCDATA=${cdata} -DHTML=${html}
                    -P ${VOZIV_EMBED_SCRIPT}
            DEPENDS ${inputs} ${VOZIV_EMBED_SCRIPT}
            COMMENT "Embedding ${EMBED_FILES} as voziv::${EMBED_SYMBOL}"
            VERBATIM)
        target_sources(${EMBED_TARGET} PRIVATE ${output})
    endfunction()

    return()
endif()

# The bytes as a list "0xhh,0xhh,...," (file(READ HEX) writes lower case).
# Every entry starts with "0x" and no other place can, so a search for a
# sequence of entries finds only whole bytes.
string(REPLACE "|" ";" inputs "${INPUT}")
set(hex "")
foreach(input IN LISTS inputs)
    file(READ "${input}" part HEX)
    string(APPEND hex "${part}")
endforeach()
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

if(HTML)
    # "</script", "</style" and "<!--" (which makes an HTML parser look for
    # a nested script), the letters in either case.
    if(bytes MATCHES "0x3c,0x2f,0x(53|73),0x(43|63),0x(52|72),0x(49|69),0x(50|70),0x(54|74),"
       OR bytes MATCHES "0x3c,0x2f,0x(53|73),0x(54|74),0x(59|79),0x(4c|6c),0x(45|65),"
       OR bytes MATCHES "0x3c,0x21,0x2d,0x2d,")
        message(FATAL_ERROR "${INPUT} holds \"</script\", \"</style\" or \"<!--\" (in some case), which would end or confuse its element in the HTML page")
    endif()
endif()

# The SHA-256 of the bytes in base64, as a Content-Security-Policy names
# an inline script or style.
function(base64_sha256 out)
    set(alphabet "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")
    file(WRITE "${OUTPUT}.joined" "")
    foreach(input IN LISTS inputs)
        file(READ "${input}" text)
        file(APPEND "${OUTPUT}.joined" "${text}")
    endforeach()
    file(SHA256 "${OUTPUT}.joined" digest)
    file(REMOVE "${OUTPUT}.joined")
    set(result "")
    foreach(at RANGE 0 59 6)  # 30 of the 32 bytes, three at a time
        string(SUBSTRING "${digest}" ${at} 6 chunk)
        math(EXPR value "0x${chunk}")
        foreach(shift 18 12 6 0)
            math(EXPR index "(${value} >> ${shift}) & 63")
            string(SUBSTRING "${alphabet}" ${index} 1 letter)
            string(APPEND result "${letter}")
        endforeach()
    endforeach()
    string(SUBSTRING "${digest}" 60 4 chunk)  # the last two bytes, padded
    math(EXPR value "0x${chunk} << 2")
    foreach(shift 12 6 0)
        math(EXPR index "(${value} >> ${shift}) & 63")
        string(SUBSTRING "${alphabet}" ${index} 1 letter)
        string(APPEND result "${letter}")
    endforeach()
    set(${out} "sha256-${result}=" PARENT_SCOPE)
endfunction()

set(hash_definition "")
if(HTML)
    base64_sha256(hash)
    string(CONCAT hash_definition
        "extern const std::string_view ${SYMBOL}Hash;\n"
        "const std::string_view ${SYMBOL}Hash = \"${hash}\";\n\n")
endif()

# A string literal of hex escapes, 20 bytes to a line: each escape is
# followed by another or by the closing quote, so none runs on.
string(REPEAT "0x..," 20 line)
string(REGEX REPLACE "(${line})" "\\1\n" lines "${bytes}")
string(REGEX REPLACE "0x(..)," "\\\\x\\1" escaped "${lines}")
string(REPLACE "\n" "\"\n    \"" escaped "${escaped}")
set(name "")
foreach(input IN LISTS inputs)
    get_filename_component(part "${input}" NAME)
    list(APPEND name "${part}")
endforeach()
list(JOIN name " and " name)
file(WRITE "${OUTPUT}.new"
    "// Generated from ${name} at build time; edit those files instead.\n"
    "#include <string_view>\n\n"
    "namespace voziv {\n\n"
    "namespace {\n"
    "constexpr char bytes[] =\n"
    "    \"${escaped}\";\n"
    "}  // namespace\n\n"
    "extern const std::string_view ${SYMBOL};\n"
    "const std::string_view ${SYMBOL}(bytes, sizeof bytes - 1);\n\n"
    "${hash_definition}"
    "}  // namespace voziv\n")
file(RENAME "${OUTPUT}.new" "${OUTPUT}")
