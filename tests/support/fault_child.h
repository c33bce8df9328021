#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Runs a piece of the program in a forked child under an injected fault and
// gives back its exit code (or -1 when it did not exit normally). The child
// writes only what the test then checks on disk. A fault the machine will not
// set up (a namespace, a mount, the limit, the unprivileged user) fails the
// test, naming the call refused and the system's reason.
struct ChildFault {
    // The largest file the child may write, in bytes: a write past it fails
    // with EFBIG as on a full disk, for root too.
    std::optional<off_t> fileSizeLimit = std::nullopt;
    // Runs as an unprivileged user, so permission bits hold for root as well.
    bool unprivileged = false;
    // Files or folders that the child sees on a read-only mount of its own,
    // as on a write-protected medium: its writes there fail with EROFS,
    // whoever it runs as. Made in a mount namespace of the child's, inside a
    // user namespace when it is not root, so the test needs no privilege.
    std::vector<std::string> readOnly = {};
    // A folder that the child sees as a disk of its own with room for so
    // many bytes: a file system mounted over it in the child's mount
    // namespace, as readOnly is, empty at first and gone with the child.
    // Unlike fileSizeLimit, every file on it takes from the same room.
    struct SmallDisk {
        std::string folder;
        size_t bytes = 0;
    };
    std::optional<SmallDisk> smallDisk = std::nullopt;
};
int RunInChild(const ChildFault& fault, const std::function<int()>& body);

// Makes a folder and everything in it the unprivileged user's, so that a
// child run with `unprivileged` may use it as its owner; false when that
// failed. An unprivileged test owns its folder already.
bool GiveToUnprivilegedUser(const std::string& folder);
