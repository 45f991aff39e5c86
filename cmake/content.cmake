# Assembles the packed content under KV_CONTENT_DIR: the JSON records, the translation table, the optional images
# and shaders from the source tree, and Debian's fonts under the role names the game asks for.

set(KV_FONT_BODY /usr/share/fonts/opentype/inter/Inter-SemiBold.otf)
set(KV_FONT_BOLD /usr/share/fonts/opentype/inter/Inter-Bold.otf)
set(KV_FONT_TITLE /usr/share/fonts/truetype/noto/NotoSerifDisplay-Bold.ttf)
set(KV_FONT_FALLBACK /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
set(KV_FONT_SYMBOLS /usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf)
# CJK punctuation (the title brackets 「」), which neither DejaVu nor Symbola has.
set(KV_FONT_CJK /usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf)
foreach(f KV_FONT_BODY KV_FONT_BOLD KV_FONT_TITLE KV_FONT_FALLBACK KV_FONT_SYMBOLS KV_FONT_CJK)
    if(NOT EXISTS ${${f}})
        message(WARNING "Font ${${f}} is missing: run tools/install-deps.sh")
    endif()
endforeach()

# Content folders may be empty in a fresh clone (git keeps no empty folders).
foreach(d data i18n assets)
    file(MAKE_DIRECTORY ${CMAKE_SOURCE_DIR}/${d})
endforeach()

add_custom_target(kv_content ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KV_CONTENT_DIR}/data ${KV_CONTENT_DIR}/i18n
            ${KV_CONTENT_DIR}/assets/fonts
    COMMAND ${CMAKE_COMMAND} -DFROM=${CMAKE_SOURCE_DIR}/data -DTO=${KV_CONTENT_DIR}/data
            -P ${CMAKE_SOURCE_DIR}/cmake/copy_changed.cmake
    COMMAND ${CMAKE_COMMAND} -DFROM=${CMAKE_SOURCE_DIR}/i18n -DTO=${KV_CONTENT_DIR}/i18n
            -P ${CMAKE_SOURCE_DIR}/cmake/copy_changed.cmake
    COMMAND ${CMAKE_COMMAND} -DFROM=${CMAKE_SOURCE_DIR}/assets -DTO=${KV_CONTENT_DIR}/assets
            -P ${CMAKE_SOURCE_DIR}/cmake/copy_changed.cmake
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${KV_FONT_BODY} ${KV_CONTENT_DIR}/assets/fonts/body.otf
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${KV_FONT_BOLD} ${KV_CONTENT_DIR}/assets/fonts/bold.otf
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${KV_FONT_TITLE} ${KV_CONTENT_DIR}/assets/fonts/title.ttf
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${KV_FONT_FALLBACK} ${KV_CONTENT_DIR}/assets/fonts/fallback.ttf
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${KV_FONT_SYMBOLS} ${KV_CONTENT_DIR}/assets/fonts/symbols.ttf
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${KV_FONT_CJK} ${KV_CONTENT_DIR}/assets/fonts/cjk.ttf
    COMMENT "Assembling packed content"
    VERBATIM)
