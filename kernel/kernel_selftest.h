#pragma once
// The image's self-tests of the exception paths and system calls: "syscalls",
// "user_fault", "ticks", "brk" and "fault". Image only.
namespace kernel {

void register_kernel_selftests();

}  // namespace kernel
