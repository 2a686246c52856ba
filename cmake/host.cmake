# Host build: every subsystem above the board seam, the host side of the seam,
# the command-line tools and the tests.
add_compile_definitions(VESK_HOST=1)
find_package(ZLIB REQUIRED)
find_package(Threads REQUIRED)

# Fuzz targets (tests/fuzz/*_fuzz.cpp) need clang: configure a separate build with
# CXX=clang++ -DVESK_FUZZ=ON. Each target runs briefly as a test. That build holds the
# fuzz targets alone: the tools and tests are build/host's.
option(VESK_FUZZ "build libFuzzer targets" OFF)
if(VESK_FUZZ)
  enable_testing()
  # Most targets reach the parsers, pictures and fonts, veskfs, the network, TLS, the
  # language with its runtime and the audio project's JSON: the core holds the layers up
  # to lang/, daw/ (which stands on the runtime alone) and the host side of the seam
  # below rt/. Each file is compiled once for them all.
  set(VESK_FUZZ_SOURCES ${VESK_GENERATED_SOURCES})
  foreach(f ${VESK_COMMON_SOURCES})
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${f})
    if(rel MATCHES "^(base|board|kernel|drivers|fs|gfx|net|crypto|runtime|lang|daw)/")
      list(APPEND VESK_FUZZ_SOURCES ${f})
    endif()
  endforeach()
  # host/ files that include rt/ and above (directly or through a host/ header that
  # does: the toolkit doubles, the mode recorder, the editor's command line) stay out of
  # the core. Read at configure time, which a change to a host/ file runs again.
  set(upward_re "^#include \"(rt|modes|desktop|editor)/")
  file(GLOB host_headers ${CMAKE_SOURCE_DIR}/host/*.h)
  foreach(h ${host_headers})
    file(STRINGS ${h} up REGEX "${upward_re}")
    if(up)
      get_filename_component(hn ${h} NAME)
      string(APPEND upward_re "|^#include \"host/${hn}\"")
    endif()
  endforeach()
  set(VESK_FUZZ_HOST_SOURCES)
  set(VESK_FUZZ_GAME_SOURCES)
  foreach(f ${VESK_HOST_SOURCES})
    file(STRINGS ${f} up REGEX "${upward_re}")
    if(NOT up)
      list(APPEND VESK_FUZZ_HOST_SOURCES ${f})
    else()
      list(APPEND VESK_FUZZ_GAME_SOURCES ${f})
    endif()
  endforeach()
  # Targets that include those layers themselves (the scene text, the modes' files, the
  # importer) link them from a second library, compiled once: the other targets keep
  # linking the core alone.
  foreach(f ${VESK_COMMON_SOURCES})
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${f})
    if(rel MATCHES "^(rt|modes|desktop|editor)/")
      list(APPEND VESK_FUZZ_GAME_SOURCES ${f})
    endif()
  endforeach()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${VESK_HOST_SOURCES} ${host_headers})
  # Undefined behaviour stops a run as a crash does, with its input kept: a report that
  # only printed a line would let the run pass.
  set(sanitize -fsanitize=address,undefined -fno-sanitize-recover=all)
  add_library(vesk_fuzzcore STATIC ${VESK_FUZZ_SOURCES} ${VESK_FUZZ_HOST_SOURCES})
  target_include_directories(vesk_fuzzcore PUBLIC ${CMAKE_SOURCE_DIR} ${VESK_GEN})
  target_include_directories(vesk_fuzzcore SYSTEM PUBLIC /usr/include/stb)
  target_compile_options(vesk_fuzzcore PUBLIC -fsanitize=fuzzer-no-link ${sanitize} -g)
  target_link_options(vesk_fuzzcore PUBLIC ${sanitize})
  target_link_libraries(vesk_fuzzcore PUBLIC ZLIB::ZLIB bearssl m Threads::Threads)
  add_library(vesk_fuzzgame STATIC ${VESK_FUZZ_GAME_SOURCES})
  target_link_libraries(vesk_fuzzgame PUBLIC vesk_fuzzcore)
  file(GLOB VESK_FUZZERS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/*_fuzz.cpp)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${VESK_FUZZERS})
  function(vesk_fuzz_executable name source)
    add_executable(${name} ${source})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer ${sanitize} -g)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer ${sanitize})
    target_link_libraries(${name} PRIVATE vesk_fuzzcore)
  endfunction()
  # A target built as the others are, whose first input is undefined behaviour: its run
  # must stop with the report.
  vesk_fuzz_executable(undefined_probe ${CMAKE_SOURCE_DIR}/tests/fuzz/probe/undefined_probe.cpp)
  add_test(NAME fuzz.undefined_behaviour_halts
           COMMAND sh ${CMAKE_SOURCE_DIR}/tests/fuzz/probe/expect_halt.sh $<TARGET_FILE:undefined_probe>
                   ${CMAKE_BINARY_DIR}/probe-artifacts)
  foreach(f ${VESK_FUZZERS})
    get_filename_component(fname ${f} NAME_WE)
    vesk_fuzz_executable(${fname} ${f})
    file(STRINGS ${f} up REGEX "${upward_re}")
    if(up)
      target_link_libraries(${fname} PRIVATE vesk_fuzzgame)
    endif()
    # New finds go to the build's corpus; tests/fuzz/corpus/NAME holds the checked-in
    # seeds, so a run starts deep instead of from nothing.
    set(corpus ${CMAKE_BINARY_DIR}/fuzz-corpus/${fname})
    file(MAKE_DIRECTORY ${corpus})
    # A target without seeds would start from nothing every run: its test fails instead.
    set(seeds ${CMAKE_SOURCE_DIR}/tests/fuzz/corpus/${fname})
    file(GLOB seed_files ${seeds}/*)
    if(seed_files)
      add_test(NAME fuzz.${fname}
               COMMAND ${fname} -max_total_time=20 -timeout=10 -rss_limit_mb=2048 ${corpus} ${seeds})
    else()
      add_test(NAME fuzz.${fname}
               COMMAND sh -c "echo 'no seeds in tests/fuzz/corpus/${fname}: check in examples from the tests'; exit 1")
    endif()
  endforeach()
  return()
endif()

find_package(GTest REQUIRED)

add_library(vesk_core STATIC ${VESK_COMMON_SOURCES} ${VESK_HOST_SOURCES} ${VESK_GENERATED_SOURCES})
target_include_directories(vesk_core PUBLIC ${CMAKE_SOURCE_DIR} ${VESK_GEN})
# stb's headers are a library's: their warnings are not ours to fail on.
target_include_directories(vesk_core SYSTEM PUBLIC /usr/include/stb)
# zlib and BearSSL from their archives where the system has them: a program run starts
# `vesk` afresh, and every shared library is a file to map and relocate first.
find_library(VESK_ZLIB_A libz.a)
find_library(VESK_BEARSSL_A libbearssl.a)
if(VESK_ZLIB_A AND VESK_BEARSSL_A)
  target_link_libraries(vesk_core PUBLIC ${VESK_ZLIB_A} ${VESK_BEARSSL_A} m Threads::Threads)
else()
  target_link_libraries(vesk_core PUBLIC ZLIB::ZLIB bearssl m Threads::Threads)
endif()
# Executables link the library as a plain archive: what the layers above the runtime
# register, each main registers by calling desktop::system_register().
set(VESK_CORE vesk_core)
find_package(SDL2 QUIET)
if(SDL2_FOUND)
  target_compile_definitions(vesk_core PUBLIC VESK_HAVE_SDL2=1)
  # Loaded on first use (host/sdl_library.cpp), so the commands do not link it.
  target_include_directories(vesk_core PUBLIC ${SDL2_INCLUDE_DIRS})
  target_link_libraries(vesk_core PUBLIC ${CMAKE_DL_LIBS})
endif()

# host/main_NAME.cpp is the entry point of the host command NAME.
file(GLOB VESK_HOST_MAINS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/host/main_*.cpp)
foreach(m ${VESK_HOST_MAINS})
  get_filename_component(stem ${m} NAME_WE)
  string(REGEX REPLACE "^main_" "" exe ${stem})
  add_executable(${exe} ${m})
  target_link_libraries(${exe} PRIVATE ${VESK_CORE})
endforeach()

# The editor's demo projects, made by its own generators on a folder that takes writes
# (this system's platform writes none), so that `veskdev --project
# build/host/projects/VeskBreaker --play` opens one on a fresh clone.
set(VESK_DEMO_FILES)
foreach(demo VeskAgent VeskBreaker PobiStory OrvaneZH)
  list(APPEND VESK_DEMO_FILES ${CMAKE_BINARY_DIR}/projects/${demo}/veskdev.toml)
endforeach()
add_custom_command(
  OUTPUT ${VESK_DEMO_FILES}
  COMMAND demo_projects ${CMAKE_BINARY_DIR}
  DEPENDS demo_projects
  COMMENT "demo projects under ${CMAKE_BINARY_DIR}/projects")
add_custom_target(demo_projects_made ALL DEPENDS ${VESK_DEMO_FILES})

# `vesk` starts once per program run: its own copy of the C++ library spares the
# dynamic loader most of its start-up work. It stays position-independent: a fixed
# load address would save about a millisecond of relocations, but `vesk` runs programs
# that parse what the network sends, and keeps address randomisation for that. Its
# relative relocations are packed (DT_RELR): a few kilobytes of bitmaps for the loader
# to walk instead of 200 KB of entries to read.
target_link_options(vesk PRIVATE -static-libstdc++ -static-libgcc -Wl,-z,pack-relative-relocs)

# tests/DIR/*_test.cpp make one GoogleTest binary per folder, test_DIR.
enable_testing()
set(VESK_IMAGE_DIR ${CMAKE_SOURCE_DIR}/build/rpi CACHE PATH "where kernel8.img is built")
set(VESK_TEST_ENV
    VESK_SOURCE=${CMAKE_SOURCE_DIR} VESK_BUILD=${CMAKE_BINARY_DIR}
    VESK_IMAGE_DIR=${VESK_IMAGE_DIR})
# One main for every test binary, compiled once.
add_library(vesk_test_main OBJECT ${CMAKE_SOURCE_DIR}/tests/test_main.cpp)
target_compile_definitions(vesk_test_main PRIVATE
  "VESK_SOURCE_DIR=\"${CMAKE_SOURCE_DIR}\"" "VESK_BUILD_DIR=\"${CMAKE_BINARY_DIR}\"")
target_include_directories(vesk_test_main PRIVATE ${CMAKE_SOURCE_DIR} ${VESK_GEN})
target_link_libraries(vesk_test_main PRIVATE GTest::gtest)
file(GLOB VESK_TEST_DIRS LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*)
foreach(d ${VESK_TEST_DIRS})
  if(NOT IS_DIRECTORY ${d})
    continue()
  endif()
  get_filename_component(name ${d} NAME)
  file(GLOB_RECURSE cases CONFIGURE_DEPENDS ${d}/*_test.cpp)
  if(cases)
    add_executable(test_${name} ${cases} $<TARGET_OBJECTS:vesk_test_main>)
    target_link_libraries(test_${name} PRIVATE ${VESK_CORE} GTest::gtest)
    add_test(NAME ${name} COMMAND test_${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${VESK_TEST_ENV}" TIMEOUT 600)
  endif()
  # tests/DIR/*_test.py: end-to-end tests (QEMU, network peers, tools), run with python3.
  file(GLOB_RECURSE scripts CONFIGURE_DEPENDS ${d}/*_test.py)
  foreach(s ${scripts})
    get_filename_component(sname ${s} NAME_WE)
    add_test(NAME ${name}.${sname} COMMAND Python3::Interpreter ${s})
    set_tests_properties(${name}.${sname} PROPERTIES ENVIRONMENT "${VESK_TEST_ENV}" TIMEOUT 900)
  endforeach()
endforeach()

# The SDL window test feeds events through SDL itself.
if(SDL2_FOUND AND TARGET test_host)
  target_link_libraries(test_host PRIVATE ${SDL2_LIBRARIES})
endif()

# bench/NAME.cpp: a benchmark program that prints figures, built as bench_NAME (never
# run by the tests).
file(GLOB VESK_BENCHES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*.cpp)
foreach(b ${VESK_BENCHES})
  get_filename_component(bname ${b} NAME_WE)
  add_executable(bench_${bname} ${b})
  target_link_libraries(bench_${bname} PRIVATE ${VESK_CORE})
endforeach()
# The toolkit benchmark counts kernel-heap blocks per frame.
target_link_options(bench_toolkit PRIVATE -Wl,--wrap=_ZN6kernel10heap_allocEm)
