# Sources are found by convention so that new files need no CMake edits:
#   every .cpp/.c under the subsystem folders builds into both targets,
#   except *.rpi.cpp / *.rpi.c / *.S, which build into the image only,
#   and host/, which builds into the host only.
set(VESK_SUBSYSTEM_DIRS base board kernel drivers fs net crypto runtime lang gfx desktop daw rt modes editor)

set(VESK_COMMON_SOURCES)
set(VESK_RPI_SOURCES)
foreach(dir ${VESK_SUBSYSTEM_DIRS})
  file(GLOB_RECURSE found CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.c ${CMAKE_SOURCE_DIR}/${dir}/*.S)
  foreach(f ${found})
    if(f MATCHES "\\.rpi\\.(cpp|c)$" OR f MATCHES "\\.S$")
      list(APPEND VESK_RPI_SOURCES ${f})
    else()
      list(APPEND VESK_COMMON_SOURCES ${f})
    endif()
  endforeach()
endforeach()

file(GLOB_RECURSE VESK_HOST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/host/*.cpp)
# Host entry points (files with main) are listed in cmake/host.cmake, not in the library.
list(FILTER VESK_HOST_SOURCES EXCLUDE REGEX "/host/main_[^/]*\\.cpp$")
