/*
 * Holds one Vesk program as a string literal, exercising functions, recursion, a global, lists,
 * strings, both loop forms and a conditional.
 */
#include "lang/runner.h"

namespace lang {

// The built-in test program of `vesk demo`.
std::string_view demo_source() {
    // The adjacent literals join into a single static string, so the returned view stays valid
    // after the call; the only line breaks are the \n escapes.
    return
    "fn sq(n) { n * n }\n"
    "fn fib(n) { if n < 2 { n } else { fib(n - 1) + fib(n - 2) } }\n"
    "bind x = 9\n"
    "bind main = do {\n"
    "print(\"vesk running in VeskOS\")\n"
    "print(\"sq(\", x, \") = \", sq(x), \"   6 * 7 = \", 6 * 7)\n"
    "bind xs = [3, 1, 4, 1, 5, 9]\n"
    "print(\"list \", xs, \"  len \", len(xs), \"  xs[2] = \", xs[2])\n"
    "bind s = \"Vesk\" + \" \" + \"OS\"\n"
    "print(s, \" has \", str_len(s), \" chars, upper \", str_upper(s))\n"
    "for i in 0..6 { print(\"fib(\", i * 3, \") = \", fib(i * 3)) }\n"
    "bind total = 0\n"
    "bind i = 0\n"
    "while i < 10 { bind total = total + i  bind i = i + 1 }\n"
    "print(\"sum 0..9 = \", total)\n"
    "if x > 4 { print(\"x is big\") } else { print(\"x is small\") }\n"
    "}\n";
}

}  // namespace lang
