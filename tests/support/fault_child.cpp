#include "fault_child.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sched.h>
#include <string>
#include <string_view>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr uid_t kNobody = 65534;

bool WriteWhole(const char* path, std::string_view text)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return written;
}

// In the child: a mount namespace of its own in which each path is a
// read-only bind mount of itself. A user who is not root gets it inside a
// user namespace where it is root, mapped to itself.
bool MountReadOnly(const std::vector<std::string>& paths)
{
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (uid == 0) {
        if (::unshare(CLONE_NEWNS) != 0)
            return false;
    } else if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 || !WriteWhole("/proc/self/setgroups", "deny") ||
               !WriteWhole("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1") ||
               !WriteWhole("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1")) {
        return false;
    }
    // Nothing mounted here reaches the namespace the test runs in.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return false;
    for (const std::string& path : paths) {
        if (::mount(path.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
            ::mount(nullptr, path.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            return false;
    }
    return true;
}

// The runtime folder of a child run as the unprivileged user. A Qt program it
// starts refuses the runtime folder of the test's user, as it is not its
// own, and would make one in the temporary folder and leave it there; this
// one goes when the child has ended.
class UnprivilegedRuntime {
public:
    UnprivilegedRuntime()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "pelmo-runtime-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr)
            path_ = pattern;
        ready_ = !path_.empty() && ::chown(path_.c_str(), kNobody, kNobody) == 0;
    }
    ~UnprivilegedRuntime()
    {
        std::error_code error;
        if (!path_.empty())
            std::filesystem::remove_all(path_, error);
    }
    UnprivilegedRuntime(const UnprivilegedRuntime&) = delete;
    UnprivilegedRuntime& operator=(const UnprivilegedRuntime&) = delete;

    bool Ready() const { return ready_; }
    const char* Path() const { return path_.c_str(); }

private:
    std::string path_;
    bool ready_ = false;
};

} // namespace

int RunInChild(const ChildFault& fault, const std::function<int()>& body)
{
    const bool dropsToNobody = fault.unprivileged && ::geteuid() == 0;
    std::optional<UnprivilegedRuntime> runtime;
    if (dropsToNobody && !runtime.emplace().Ready())
        return -1;
    const pid_t pid = ::fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        if (fault.fileSizeLimit) {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{static_cast<rlim_t>(*fault.fileSizeLimit), static_cast<rlim_t>(*fault.fileSizeLimit)};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                ::_exit(100);
        }
        if (!fault.readOnly.empty() && !MountReadOnly(fault.readOnly))
            ::_exit(102);
        if (dropsToNobody && (::setenv("XDG_RUNTIME_DIR", runtime->Path(), 1) != 0 || ::setgid(kNobody) != 0 ||
                              ::setuid(kNobody) != 0))
            ::_exit(101);
        ::_exit(body());
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

bool GiveToUnprivilegedUser(const std::string& folder)
{
    if (::geteuid() != 0)
        return true;
    std::error_code error;
    bool given = ::lchown(folder.c_str(), kNobody, kNobody) == 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error))
        given = given && ::lchown(entry.path().c_str(), kNobody, kNobody) == 0;
    return given && !error;
}
