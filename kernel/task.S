// Leaving the kernel for a process and coming back when none is runnable.
    .section .text.boot, "ax"

// x0: the first process's saved TrapFrame.
    .global enter_task
enter_task:
    stp     x19, x20, [sp, #-96]!
    stp     x21, x22, [sp, #16]
    stp     x23, x24, [sp, #32]
    stp     x25, x26, [sp, #48]
    stp     x27, x28, [sp, #64]
    stp     x29, x30, [sp, #80]
    mov     x1, sp
    adrp    x2, kernel_sp_save
    str     x1, [x2, :lo12:kernel_sp_save]
    b       trap_resume

    .global return_to_kernel
return_to_kernel:
    adrp    x2, kernel_sp_save
    ldr     x1, [x2, :lo12:kernel_sp_save]
    mov     sp, x1
    ldp     x21, x22, [sp, #16]
    ldp     x23, x24, [sp, #32]
    ldp     x25, x26, [sp, #48]
    ldp     x27, x28, [sp, #64]
    ldp     x29, x30, [sp, #80]
    ldp     x19, x20, [sp], #96
    ret
