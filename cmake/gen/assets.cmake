# Fonts from Debian packages and the generated wallpaper, embedded into both targets.
# A CJK face that also draws Latin text: the editor writes its whole interface with it.
# WenQuanYi Micro Hei covers simplified and traditional Chinese, Japanese kana and
# Latin; it comes as a collection, whose first face becomes gen/font.ttf.
set(VESK_FONT_CJK /usr/share/fonts/truetype/wqy/wqy-microhei.ttc)
set(VESK_FONT_LATIN /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf)
add_custom_command(
  OUTPUT ${VESK_GEN}/assets.S ${VESK_GEN}/wallpaper.bmp ${VESK_GEN}/font.ttf
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/gen_assets.py
          ${VESK_GEN} ${VESK_FONT_CJK} ${VESK_FONT_LATIN}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/gen_assets.py ${VESK_FONT_CJK} ${VESK_FONT_LATIN}
  COMMENT "image assets")
set_source_files_properties(${VESK_GEN}/assets.S PROPERTIES
  OBJECT_DEPENDS "${VESK_GEN}/wallpaper.bmp;${VESK_GEN}/font.ttf;${VESK_FONT_LATIN}")
list(APPEND VESK_GENERATED_SOURCES ${VESK_GEN}/assets.S)
