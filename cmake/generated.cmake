# Tables and assets generated at build time from data files and Debian packages.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
# Data files the generators read live in the tree: a clone builds on its own.
set(VESK_DATA ${CMAKE_SOURCE_DIR}/tools/data)

add_custom_command(
  OUTPUT ${VESK_GEN}/font8x8.cpp
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/gen_font8x8.py
          ${VESK_DATA}/font8x8-basic.txt ${VESK_GEN}/font8x8.cpp
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/gen_font8x8.py ${VESK_DATA}/font8x8-basic.txt
  COMMENT "font8x8 table")

set(VESK_GENERATED_SOURCES ${VESK_GEN}/font8x8.cpp)

# Further generators add themselves here: one .cmake file each under cmake/gen/.
file(GLOB VESK_GEN_RULES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/gen/*.cmake)
foreach(rule ${VESK_GEN_RULES})
  include(${rule})
endforeach()
