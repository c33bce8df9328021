#pragma once

#include <string>
#include <string_view>

// System calls of the test support that say in words why they failed, for a
// test to fail with.

// The call that has just failed, on what, and the system's reason:
// "bind mount /x: No such file or directory". errno is read before anything
// else can change it.
std::string Refusal(const char* call, std::string_view object = {});

// Writes the whole text to the existing file at the path. Empty when it was
// written, else why not: the call refused and the system's reason, or how much
// of the text a short write took, which comes with no reason of its own.
std::string WriteWhole(const char* path, std::string_view text);
