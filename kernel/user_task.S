// A position-independent EL0 program for the system-call self-test. It is copied to a
// code page; the page after it holds its data (prepared by the kernel):
//   +0      results, one word per call, in the order below
//   +2048   "user: hi\n"      +2100 "a/b.c"      +2200 0xC3 0x28 (bad UTF-8)
//   +3000   flag word set by task A for task B
//   +4092   "end\n", the page's last 4 bytes (the page after is unmapped)
    .section .text.user_task, "ax"
    .global user_blob_start, user_blob_end, user_task_b, user_task_fault
    .balign 16
user_blob_start:
.macro call nr
    mov     x8, #\nr
    svc     #0
    str     x0, [x20, x21, lsl #3]
    add     x21, x21, #1
.endm
user_task_a:
    adr     x20, user_blob_start
    add     x20, x20, #4096
    mov     x21, #0
    call    11                          // 0 getpid
    mov     x0, #1
    add     x1, x20, #2048
    mov     x2, #9
    call    1                           // 1 write(1, "user: hi\n", 9)
    mov     x0, #3
    add     x1, x20, #2048
    mov     x2, #1
    call    1                           // 2 write(3, ...)
    mov     x0, #1
    add     x1, x20, #2048
    mov     x2, #4097
    call    1                           // 3 write(1, ..., 4097)
    mov     x0, #2
    mov     x1, #0
    mov     x2, #0
    call    1                           // 4 write(2, 0, 0)
    mov     x0, #1
    add     x1, x20, #4092
    mov     x2, #4
    call    1                           // 5 write up to the page's end
    mov     x0, #1
    add     x1, x20, #4092
    mov     x2, #5
    call    1                           // 6 one byte into the unmapped page
    add     x0, x20, #2100
    mov     x1, #0
    call    8                           // 7 path, length 0
    add     x0, x20, #2100
    mov     x1, #256
    call    8                           // 8 path, length 256
    add     x0, x20, #2100
    mov     x1, #5
    call    8                           // 9 path "a/b.c"
    add     x0, x20, #2200
    mov     x1, #2
    call    8                           // 10 path, bad UTF-8
    call    5                           // 11 unknown number
    call    99                          // 12 unknown number
    call    10                          // 13 yield (task B runs)
    call    13                          // 14 yield
    mov     x0, #8
    call    9                           // 15 wait(8)
    mov     x0, #0
    call    9                           // 16 wait(free slot)
    mov     x0, #30
    call    12                          // 17 sleep(30 ms): B runs meanwhile
    mov     w0, #1
    str     w0, [x20, #3000]            // let B finish
    mov     x0, #5
    call    9                           // 18 wait(5): B's exit code
    mov     x0, #5
    call    9                           // 19 wait(5) again: at once
    mov     x0, #42
    mov     x8, #0
    svc     #0                          // exit(42)
1:  b       1b

// Task B yields until task A sets the flag, then exits with -1.
user_task_b:
    adr     x20, user_blob_start
    add     x20, x20, #4096
2:  ldr     w0, [x20, #3000]
    cbnz    w0, 3f
    mov     x8, #10
    svc     #0
    b       2b
3:  mov     x0, #-1
    mov     x8, #0
    svc     #0
4:  b       4b

// An undefined instruction at EL0.
user_task_fault:
    udf     #0
user_blob_end:
