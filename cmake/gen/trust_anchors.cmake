# The TLS client's trust anchors, from Debian's ca-certificates, and the build day that
# certificate validity is read against.
set(VESK_CA_DIR /usr/share/ca-certificates/mozilla)
file(GLOB VESK_CA_FILES ${VESK_CA_DIR}/*.crt)
add_custom_command(
  OUTPUT ${VESK_GEN}/trust_anchors.cpp
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/gen_trust_anchors.py
          ${VESK_GEN}/trust_anchors.cpp ${VESK_CA_DIR}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/gen_trust_anchors.py ${VESK_CA_FILES}
  COMMENT "trust anchors")
# Runs on every build (its stamp is never made); the source changes once a day.
add_custom_command(
  OUTPUT ${VESK_GEN}/build_time.stamp
  BYPRODUCTS ${VESK_GEN}/build_time.cpp
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/gen_build_time.py ${VESK_GEN}/build_time.cpp
  COMMENT "build day")
set_source_files_properties(${VESK_GEN}/build_time.cpp PROPERTIES
  OBJECT_DEPENDS ${VESK_GEN}/build_time.stamp)
list(APPEND VESK_GENERATED_SOURCES ${VESK_GEN}/trust_anchors.cpp ${VESK_GEN}/build_time.cpp)
