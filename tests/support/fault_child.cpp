#include "fault_child.h"

#include "system_calls.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr uid_t kNobody = 65534;
// The child's exit code when it could not set up its fault; what was
// refused reaches the test as a failure of its own.
constexpr int kFaultRefused = 102;

// In the child: a mount namespace of its own in which each read-only path is
// a read-only bind mount of itself, and the small disk a file system of that
// size. A user who is not root gets it inside a user namespace where it is
// root, mapped to itself. Empty when it is made, else what the machine
// refused.
std::string MountInOwnNamespace(const ChildFault& fault)
{
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (uid == 0) {
        if (::unshare(CLONE_NEWNS) != 0)
            return Refusal("unshare of the mount namespace");
    } else {
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return Refusal("unshare of the user and mount namespaces");
        std::string why = WriteWhole("/proc/self/setgroups", "deny");
        if (why.empty())
            why = WriteWhole("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1");
        if (why.empty())
            why = WriteWhole("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1");
        if (!why.empty())
            return why;
    }
    // Nothing mounted here reaches the namespace the test runs in.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return Refusal("private mount", "/");
    for (const std::string& path : fault.readOnly) {
        if (::mount(path.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) != 0)
            return Refusal("bind mount", path);
        if (::mount(nullptr, path.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            return Refusal("read-only remount", path);
    }
    if (fault.smallDisk) {
        const std::string& folder = fault.smallDisk->folder;
        const std::string options = "size=" + std::to_string(fault.smallDisk->bytes) + ",mode=0777";
        if (::mount("pelmo-small-disk", folder.c_str(), "tmpfs", 0, options.c_str()) != 0)
            return Refusal("tmpfs mount", folder);
    }
    return {};
}

// In the child: the fault set up, or what the machine refused.
std::string SetUpFault(const ChildFault& fault, bool dropsToNobody, const char* runtimeFolder)
{
    if (fault.fileSizeLimit) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{static_cast<rlim_t>(*fault.fileSizeLimit), static_cast<rlim_t>(*fault.fileSizeLimit)};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return Refusal("setrlimit of the file size");
    }
    if (!fault.readOnly.empty() || fault.smallDisk)
        if (std::string why = MountInOwnNamespace(fault); !why.empty())
            return why;
    if (dropsToNobody) {
        if (::setenv("XDG_RUNTIME_DIR", runtimeFolder, 1) != 0)
            return Refusal("setenv", "XDG_RUNTIME_DIR");
        if (::setgid(kNobody) != 0)
            return Refusal("setgid", "nobody");
        if (::setuid(kNobody) != 0)
            return Refusal("setuid", "nobody");
    }
    return {};
}

// Everything written to the pipe until its write ends are closed.
std::string ReadAll(int fd)
{
    std::string text;
    char chunk[512];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return text;
        text.append(chunk, static_cast<size_t>(got));
    }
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
        if (::mkdtemp(pattern.data()) == nullptr)
            refused_ = Refusal("mkdtemp", pattern);
        else if (path_ = pattern; ::chown(path_.c_str(), kNobody, kNobody) != 0)
            refused_ = Refusal("chown to nobody", path_);
    }
    ~UnprivilegedRuntime()
    {
        std::error_code error;
        if (!path_.empty())
            std::filesystem::remove_all(path_, error);
    }
    UnprivilegedRuntime(const UnprivilegedRuntime&) = delete;
    UnprivilegedRuntime& operator=(const UnprivilegedRuntime&) = delete;

    bool Ready() const { return refused_.empty(); }
    // Why it is not ready.
    const std::string& Refused() const { return refused_; }
    const char* Path() const { return path_.c_str(); }

private:
    std::string path_;
    std::string refused_;
};

} // namespace

int RunInChild(const ChildFault& fault, const std::function<int()>& body)
{
    const bool dropsToNobody = fault.unprivileged && ::geteuid() == 0;
    std::optional<UnprivilegedRuntime> runtime;
    if (dropsToNobody && !runtime.emplace().Ready()) {
        ADD_FAILURE() << "RunInChild: no runtime folder for the unprivileged user: " << runtime->Refused();
        return -1;
    }
    // The child tells through it what the machine refused.
    int refusal[2];
    if (::pipe2(refusal, O_CLOEXEC) != 0) {
        const std::string why = Refusal("pipe2");
        ADD_FAILURE() << "RunInChild: " << why;
        return -1;
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        const std::string why = Refusal("fork");
        ADD_FAILURE() << "RunInChild: " << why;
        ::close(refusal[0]);
        ::close(refusal[1]);
        return -1;
    }
    if (pid == 0) {
        ::close(refusal[0]);
        if (const std::string why = SetUpFault(fault, dropsToNobody, runtime ? runtime->Path() : nullptr);
            !why.empty()) {
            [[maybe_unused]] const ssize_t told = ::write(refusal[1], why.data(), why.size());
            ::_exit(kFaultRefused);
        }
        ::close(refusal[1]);
        ::_exit(body());
    }
    ::close(refusal[1]);
    // Until the child has set up its fault: it closes the pipe then.
    const std::string refused = ReadAll(refusal[0]);
    ::close(refusal[0]);
    int status = 0;
    const bool ended = ::waitpid(pid, &status, 0) == pid;
    if (!refused.empty())
        ADD_FAILURE() << "RunInChild: the child could not set up its fault: " << refused;
    if (!ended || !WIFEXITED(status))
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
