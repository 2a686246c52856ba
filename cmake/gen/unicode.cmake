# Unicode property and case tables from Debian's unicode-data (one pinned version).
set(VESK_UCD_DIR /usr/share/unicode CACHE PATH "Unicode Character Database folder")
set(VESK_UNICODE_VERSION 15.0.0)
add_custom_command(
  OUTPUT ${VESK_GEN}/unicode_tables.cpp
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/gen_unicode.py
          ${VESK_UCD_DIR} ${VESK_UNICODE_VERSION} ${VESK_GEN}/unicode_tables.cpp
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/gen_unicode.py
          ${VESK_UCD_DIR}/UnicodeData.txt ${VESK_UCD_DIR}/PropList.txt
          ${VESK_UCD_DIR}/DerivedCoreProperties.txt ${VESK_UCD_DIR}/SpecialCasing.txt
  COMMENT "Unicode tables")
list(APPEND VESK_GENERATED_SOURCES ${VESK_GEN}/unicode_tables.cpp)
