// The exception vector table (2 KiB aligned, 4 KiB after the load address) and the
// stubs that save a TrapFrame, call trap_handler and resume the frame it returns.
    .section .text.vectors, "ax"
    .balign 2048
    .global exception_vectors
exception_vectors:
.macro ventry kind
    .balign 128
    b       vector_stub_\kind
.endm
    ventry 2        // current EL with SP_EL0: sync, IRQ, FIQ, SError
    ventry 2
    ventry 2
    ventry 2
    ventry 0        // current EL with SP_ELx: sync
    ventry 1        //   IRQ
    ventry 2        //   FIQ
    ventry 2        //   SError
    ventry 3        // lower EL AArch64: sync
    ventry 4        //   IRQ
    ventry 2        //   FIQ
    ventry 2        //   SError
    ventry 2        // lower EL AArch32
    ventry 2
    ventry 2
    ventry 2

.macro stub kind
vector_stub_\kind:
    sub     sp, sp, #272
    stp     x0, x1, [sp, #0]
    stp     x2, x3, [sp, #16]
    stp     x4, x5, [sp, #32]
    stp     x6, x7, [sp, #48]
    stp     x8, x9, [sp, #64]
    stp     x10, x11, [sp, #80]
    stp     x12, x13, [sp, #96]
    stp     x14, x15, [sp, #112]
    stp     x16, x17, [sp, #128]
    stp     x18, x19, [sp, #144]
    stp     x20, x21, [sp, #160]
    stp     x22, x23, [sp, #176]
    stp     x24, x25, [sp, #192]
    stp     x26, x27, [sp, #208]
    stp     x28, x29, [sp, #224]
    mrs     x0, sp_el0
    stp     x30, x0, [sp, #240]
    mrs     x0, elr_el1
    mrs     x1, spsr_el1
    stp     x0, x1, [sp, #256]
    mov     x0, sp
    mov     x1, #\kind
    bl      trap_handler
    b       trap_resume
.endm
    stub 0
    stub 1
    stub 2
    stub 3
    stub 4

// x0: the TrapFrame to resume. Interrupts go off first: system calls run with them on,
// and one taken after ELR_EL1 and SPSR_EL1 are loaded would overwrite them.
    .global trap_resume
trap_resume:
    msr     daifset, #3
    mov     sp, x0
    ldp     x0, x1, [sp, #256]
    msr     elr_el1, x0
    msr     spsr_el1, x1
    ldr     x0, [sp, #248]
    msr     sp_el0, x0
    ldp     x0, x1, [sp, #0]
    ldp     x2, x3, [sp, #16]
    ldp     x4, x5, [sp, #32]
    ldp     x6, x7, [sp, #48]
    ldp     x8, x9, [sp, #64]
    ldp     x10, x11, [sp, #80]
    ldp     x12, x13, [sp, #96]
    ldp     x14, x15, [sp, #112]
    ldp     x16, x17, [sp, #128]
    ldp     x18, x19, [sp, #144]
    ldp     x20, x21, [sp, #160]
    ldp     x22, x23, [sp, #176]
    ldp     x24, x25, [sp, #192]
    ldp     x26, x27, [sp, #208]
    ldp     x28, x29, [sp, #224]
    ldr     x30, [sp, #240]
    add     sp, sp, #272
    eret
