#include "system_calls.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

std::string Refusal(const char* call, std::string_view object)
{
    const int error = errno;
    std::string text = call;
    if (!object.empty())
        text.append(" ").append(object);
    return text + ": " + std::strerror(error);
}

std::string WriteWhole(const char* path, std::string_view text)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return Refusal("open", path);
    const ssize_t written = ::write(fd, text.data(), text.size());
    std::string why;
    if (written < 0)
        why = Refusal("write", path);
    else if (static_cast<size_t>(written) < text.size())
        why = std::string("write ") + path + ": " + std::to_string(written) + " of " + std::to_string(text.size()) +
              " bytes written";
    ::close(fd);
    return why;
}
