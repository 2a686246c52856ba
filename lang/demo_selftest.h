#pragma once
// `selftest vesk-demo`: the built-in demo through the host's runner.
namespace lang {

void register_demo_selftests();

}  // namespace lang
