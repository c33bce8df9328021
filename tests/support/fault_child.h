#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>

// Runs a piece of the program in a forked child under an injected fault and
// gives back its exit code (or -1 when it did not exit normally). The child
// writes only what the test then checks on disk.
struct ChildFault {
    // The largest file the child may write, in bytes: a write past it fails
    // with EFBIG as on a full disk, for root too.
    std::optional<off_t> fileSizeLimit;
    // Runs as an unprivileged user, so permission bits hold for root as well.
    bool unprivileged = false;
};
int RunInChild(const ChildFault& fault, const std::function<int()>& body);

// Makes a folder and everything in it the unprivileged user's, so that a
// child run with `unprivileged` may use it as its owner; false when that
// failed. An unprivileged test owns its folder already.
bool GiveToUnprivilegedUser(const std::string& folder);
