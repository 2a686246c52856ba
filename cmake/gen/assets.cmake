# Fonts from Debian packages and the generated wallpaper, embedded into both targets.
# A CJK face that also draws Latin text: the editor writes its whole interface with it.
set(VESK_FONT_CJK /usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf)
set(VESK_FONT_LATIN /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf)
add_custom_command(
  OUTPUT ${VESK_GEN}/assets.S ${VESK_GEN}/wallpaper.bmp
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/gen_assets.py
          ${VESK_GEN} ${VESK_FONT_CJK} ${VESK_FONT_LATIN}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/gen_assets.py ${VESK_FONT_CJK} ${VESK_FONT_LATIN}
  COMMENT "image assets")
set_source_files_properties(${VESK_GEN}/assets.S PROPERTIES
  OBJECT_DEPENDS "${VESK_GEN}/wallpaper.bmp;${VESK_FONT_CJK};${VESK_FONT_LATIN}")
list(APPEND VESK_GENERATED_SOURCES ${VESK_GEN}/assets.S)
