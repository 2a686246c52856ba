// First instructions at 0x80000, entered on every core.
    .section .text.boot, "ax"
    .global boot_entry
boot_entry:
    mov     x20, x0                 // the device tree's address, for kernel_entry
    mrs     x0, mpidr_el1
    and     x0, x0, #0xff
    cbnz    x0, park                // only core 0 runs

    // The firmware holds cores 1-3 in its spin table (0xe0, 0xe8, 0xf0) with wfe, which
    // an emulator treats as a yield: hand them our park loop, where wfi sleeps.
    adr     x1, park
    mov     x2, #0xe0
    str     x1, [x2]
    str     x1, [x2, #8]
    str     x1, [x2, #16]
    dsb     sy
    sev

    mrs     x0, CurrentEL
    lsr     x0, x0, #2
    cmp     x0, #2
    b.ne    at_el1
    // EL2 -> EL1: AArch64 EL1, counter and timer open to EL1/EL0, no FP traps.
    mov     x0, #0x80000000
    msr     hcr_el2, x0
    mrs     x0, cnthctl_el2
    orr     x0, x0, #3
    msr     cnthctl_el2, x0
    msr     cntvoff_el2, xzr
    msr     cptr_el2, xzr
    mov     x0, #0x3c5
    msr     spsr_el2, x0
    adr     x0, at_el1
    msr     elr_el2, x0
    eret

at_el1:
    mov     x0, #0x300000           // FP and SIMD on at EL1 and EL0
    msr     cpacr_el1, x0
    isb
    ldr     x0, =__stack_top
    mov     sp, x0
    ldr     x0, =__tls_start        // AArch64 TLS: the block starts 16 bytes past TPIDR_EL0
    sub     x0, x0, #16
    msr     tpidr_el0, x0
    mov     x0, x20
    bl      kernel_entry
park:
    wfi
    b       park
