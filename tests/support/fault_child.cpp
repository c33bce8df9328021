#include "fault_child.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr uid_t kNobody = 65534;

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
