# The sample files of a new home folder, kept as plain files under tools/data and
# embedded byte for byte: the card's home and the image's built-in home share them.
set(VESK_SAMPLES
  Scripts/hello.vesk Graphics/vesk-badge.svg Documents/Welcome.txt
  Scripts/fib.vesk Graphics/spiral.vesk Graphics/gfx.vesk)
set(samples_asm "// Generated from cmake/gen/samples.cmake; do not edit.\n\t.section .rodata.vesk_samples,\"a\"\n")
set(samples_deps "")
# One file between the symbols NAME and NAME_end.
macro(vesk_sample_incbin name path)
  string(APPEND samples_asm "\t.global ${name}\n${name}:\n\t.incbin \"${path}\"\n\t.global ${name}_end\n${name}_end:\n")
  list(APPEND samples_deps ${path})
endmacro()
set(index 0)
foreach(name ${VESK_SAMPLES})
  vesk_sample_incbin(vesk_sample_${index} ${VESK_DATA}/samples/${name})
  math(EXPR index "${index} + 1")
endforeach()
# The image's built-in home says it is read-only in its welcome text.
vesk_sample_incbin(vesk_sample_image_welcome ${VESK_DATA}/samples-image/Documents/Welcome.txt)
string(APPEND samples_asm "\t.section .note.GNU-stack,\"\",%progbits\n")
file(GENERATE OUTPUT ${VESK_GEN}/samples.S CONTENT "${samples_asm}")
set_source_files_properties(${VESK_GEN}/samples.S PROPERTIES GENERATED TRUE OBJECT_DEPENDS "${samples_deps}")
list(APPEND VESK_GENERATED_SOURCES ${VESK_GEN}/samples.S)
