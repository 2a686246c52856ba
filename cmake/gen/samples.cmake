# The sample files of a new home folder, kept as plain files under tools/data and
# embedded byte for byte: the card's home and the image's built-in home share them.
set(VESK_SAMPLES
  Scripts/hello.vesk Graphics/vesk-badge.svg Documents/Welcome.txt
  Scripts/fib.vesk Graphics/spiral.vesk Graphics/gfx.vesk)
set(samples_asm "// Generated from cmake/gen/samples.cmake; do not edit.\n\t.section .rodata.vesk_samples,\"a\"\n")
set(samples_deps "")
set(index 0)
foreach(name ${VESK_SAMPLES})
  set(path ${VESK_DATA}/samples/${name})
  string(APPEND samples_asm "\t.global vesk_sample_${index}\nvesk_sample_${index}:\n\t.incbin \"${path}\"\n\t.global vesk_sample_${index}_end\nvesk_sample_${index}_end:\n")
  list(APPEND samples_deps ${path})
  math(EXPR index "${index} + 1")
endforeach()
# The image's built-in home says it is read-only in its welcome text.
set(path ${VESK_DATA}/samples-image/Documents/Welcome.txt)
string(APPEND samples_asm "\t.global vesk_sample_image_welcome\nvesk_sample_image_welcome:\n\t.incbin \"${path}\"\n\t.global vesk_sample_image_welcome_end\nvesk_sample_image_welcome_end:\n")
list(APPEND samples_deps ${path})
string(APPEND samples_asm "\t.section .note.GNU-stack,\"\",%progbits\n")
file(GENERATE OUTPUT ${VESK_GEN}/samples.S CONTENT "${samples_asm}")
set_source_files_properties(${VESK_GEN}/samples.S PROPERTIES GENERATED TRUE OBJECT_DEPENDS "${samples_deps}")
list(APPEND VESK_GENERATED_SOURCES ${VESK_GEN}/samples.S)
