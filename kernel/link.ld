/* The image is loaded at 0x80000 and runs identity-mapped. */
ENTRY(boot_entry)
SECTIONS
{
    . = 0x80000;
    .text : {
        KEEP(*(.text.boot))
        . = ALIGN(4096);
        __vectors_start = .;
        KEEP(*(.text.vectors))
        *(.text .text.*)
    }
    .rodata : ALIGN(16) { *(.rodata .rodata.*) }
    .init_array : ALIGN(8) {
        __init_array_start = .;
        KEEP(*(SORT_BY_INIT_PRIORITY(.init_array.*) .init_array))
        __init_array_end = .;
    }
    .data : ALIGN(16) { *(.data .data.*) }
    /* Thread-local data of the libraries (errno, the C++ exception globals): only
       core 0 runs C++, so the linked copy is its block; boot points TPIDR_EL0 at it. */
    .tdata : ALIGN(16) {
        __tls_start = .;
        *(.tdata .tdata.*)
    }
    .tbss : ALIGN(16) { *(.tbss .tbss.*) }
    __bss_start = ADDR(.tbss);
    . = ADDR(.tbss) + SIZEOF(.tbss);
    .bss (NOLOAD) : ALIGN(16) {
        *(.bss .bss.* COMMON)
        . = ALIGN(16);
        __bss_end = .;
    }
    . = ALIGN(16);
    __stack_bottom = .;
    . += 0x100000;             /* 1 MiB boot stack */
    __stack_top = .;
    __kernel_end = .;
    /DISCARD/ : { *(.comment) *(.note*) *(.eh_frame*) }
}
