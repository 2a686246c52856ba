# The bare-metal image: kernel.elf linked with ld, then kernel8.img.
add_compile_definitions(VESK_RPI=1)
set(VESK_RPI_FLAGS -mcpu=cortex-a53 -mstrict-align -fno-pie -fno-plt
    -ffunction-sections -fdata-sections -fno-stack-protector)
set(VESK_RPI_CXX_FLAGS -fno-exceptions -fno-rtti -fno-asynchronous-unwind-tables
    -fno-threadsafe-statics -fno-use-cxa-atexit)
add_compile_options(${VESK_RPI_FLAGS} "$<$<COMPILE_LANGUAGE:CXX>:${VESK_RPI_CXX_FLAGS}>")

# Library headers of the arm64 multiarch packages (zlib, BearSSL, stb) without the
# rest of the host's /usr/include.
set(VESK_SYSINC ${VESK_GEN}/sysinc)
file(MAKE_DIRECTORY ${VESK_SYSINC})
file(GLOB lib_headers /usr/include/zlib.h /usr/include/bearssl*.h)
foreach(h ${lib_headers} /usr/include/aarch64-linux-gnu/zconf.h)
  if(EXISTS ${h})
    get_filename_component(hn ${h} NAME)
    file(CREATE_LINK ${h} ${VESK_SYSINC}/${hn} SYMBOLIC)
  endif()
endforeach()
if(EXISTS /usr/include/bearssl)
  file(CREATE_LINK /usr/include/bearssl ${VESK_SYSINC}/bearssl SYMBOLIC)
endif()
if(EXISTS /usr/include/stb)
  file(CREATE_LINK /usr/include/stb ${VESK_SYSINC}/stb SYMBOLIC)
endif()
include_directories(${CMAKE_SOURCE_DIR} ${VESK_GEN})
include_directories(SYSTEM ${VESK_SYSINC} ${VESK_SYSINC}/stb)

add_executable(kernel.elf ${VESK_COMMON_SOURCES} ${VESK_RPI_SOURCES} ${VESK_GENERATED_SOURCES})
set(PICOLIBC /usr/lib/picolibc/aarch64-linux-gnu/lib)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++.a
                OUTPUT_VARIABLE LIBSTDCXX OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-libgcc-file-name
                OUTPUT_VARIABLE LIBGCC OUTPUT_STRIP_TRAILING_WHITESPACE)
set(ARM64_LIBS)
foreach(l /usr/lib/aarch64-linux-gnu/libz.a /usr/lib/aarch64-linux-gnu/libbearssl.a)
  if(EXISTS ${l})
    list(APPEND ARM64_LIBS ${l})
  endif()
endforeach()
string(JOIN " " ARM64_LIBS_STR ${ARM64_LIBS})
set(LINKER_SCRIPT ${CMAKE_SOURCE_DIR}/kernel/link.ld)
# Linked with ld directly: no crt files, no host libc.
set(CMAKE_CXX_LINK_EXECUTABLE
    "aarch64-linux-gnu-ld -nostdlib --gc-sections --no-warn-rwx-segments -T ${LINKER_SCRIPT} -Map=kernel.map <OBJECTS> -o <TARGET> --start-group ${ARM64_LIBS_STR} ${PICOLIBC}/libc.a ${PICOLIBC}/libm.a ${LIBSTDCXX} ${LIBGCC} --end-group")
set_target_properties(kernel.elf PROPERTIES LINK_DEPENDS ${LINKER_SCRIPT})
add_custom_command(TARGET kernel.elf POST_BUILD
  COMMAND ${CMAKE_OBJCOPY} -O binary kernel.elf kernel8.img
  COMMENT "kernel8.img")
