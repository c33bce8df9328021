#include "logger_file_reader.h"

#include "logger_line_parser.h"

#include "core/regular_file.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace {

constexpr std::size_t kChunkBytes = std::size_t{1} << 20;
constexpr std::size_t kMinChunkBytes = std::size_t{4} << 10;
constexpr std::size_t kKeptBytes = kMaxLoggerLineLength + 1;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

const char* FindLineEnd(const char* begin, const char* end)
{
    return std::find_if(begin, end, [](char c) { return c == '\r' || c == '\n'; });
}

} // namespace

LoggerFileReader::LoggerFileReader(const QByteArray& path)
{
    // The chunks are large already; Qt's own buffer would only copy them twice.
    if (!OpenRegularFile(path, QIODevice::ReadOnly | QIODevice::Unbuffered, file_, &openError_))
        return;
    // A small file gets a chunk of its own size: taking a full one per file
    // would cost more than reading thousands of small files.
    chunk_.resize(std::clamp(static_cast<std::size_t>(file_.size()) + 1, kMinChunkBytes, kChunkBytes));
}

bool LoggerFileReader::Fill()
{
    if (!file_.isOpen() || failed_)
        return false;
    const qint64 read = file_.read(chunk_.data(), static_cast<qint64>(chunk_.size()));
    if (read < 0)
        failed_ = true;
    if (read <= 0)
        return false;
    pos_ = 0;
    end_ = static_cast<std::size_t>(read);
    // The first read of a regular file fills the chunk unless the file is
    // shorter, so a mark at its start is whole in it.
    if (std::exchange(atFileStart_, false) && std::string_view(chunk_.data(), end_).starts_with(kByteOrderMark))
        pos_ = kByteOrderMark.size();
    return true;
}

void LoggerFileReader::Keep(const char* begin, const char* end)
{
    const std::size_t room = kKeptBytes - std::min(kKeptBytes, spanning_.size());
    spanning_.append(begin, std::min(room, static_cast<std::size_t>(end - begin)));
}

std::optional<std::string_view> LoggerFileReader::NextLine()
{
    spanning_.clear();
    bool started = false;
    for (;;) {
        if (pos_ == end_) {
            // A chunk may hold nothing past the byte-order mark.
            if (Fill())
                continue;
            if (started)
                return std::string_view(spanning_);
            return std::nullopt;
        }
        if (skipLineFeed_) {
            skipLineFeed_ = false;
            if (chunk_[pos_] == '\n') {
                ++pos_;
                continue;
            }
        }
        const char* begin = chunk_.data() + pos_;
        const char* end = chunk_.data() + end_;
        const char* lineEnd = FindLineEnd(begin, end);
        if (lineEnd == end) {
            Keep(begin, end);
            pos_ = end_;
            started = true;
            continue;
        }
        pos_ += static_cast<std::size_t>(lineEnd - begin) + 1;
        skipLineFeed_ = *lineEnd == '\r';
        if (!started)
            return std::string_view(begin, std::min(kKeptBytes, static_cast<std::size_t>(lineEnd - begin)));
        Keep(begin, lineEnd);
        return std::string_view(spanning_);
    }
}
