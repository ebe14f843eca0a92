/*
 * Splits a FILE stream into lines through a buffer of twice kMaxLine bytes, where [begin_, end_)
 * is text read but not yet handed out. Next scans for a newline and calls Fill to move the unread
 * part to the front and read more. Once more than kMaxLine bytes pass with no newline, it hands
 * the rest of that line to SkipRestOfLine.
 */
#include "report/LineReader.h"

#include <cstring>

namespace tenvara::cli {

LineReader::LineReader(std::FILE* in) : in_(in), buffer_(2 * kMaxLine) {}

// Moving the unread tail to the front leaves room to read even when a line began late in the
// buffer.
bool LineReader::Fill() {
    if (begin_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    const std::size_t got = std::fread(buffer_.data() + end_, 1, buffer_.size() - end_, in_);
    end_ += got;
    return got > 0;
}

void LineReader::SkipRestOfLine() {
    for (;;) {
        const char* data = buffer_.data();
        const void* newline = std::memchr(data + begin_, '\n', end_ - begin_);
        if (newline) {
            begin_ = static_cast<const char*>(newline) - data + 1;
            return;
        }
        begin_ = end_ = 0;
        if (!Fill()) return;
    }
}

bool LineReader::Next(std::string_view& line, bool& tooLong) {
    tooLong = false;
    std::size_t searched = begin_;
    for (;;) {
        const char* data = buffer_.data();
        const void* found = std::memchr(data + searched, '\n', end_ - searched);
        if (found) {
            std::size_t stop = static_cast<const char*>(found) - data;
            const std::size_t next = stop + 1;
            if (stop > begin_ && data[stop - 1] == '\r') --stop;
            line = std::string_view(data + begin_, stop - begin_);
            begin_ = next;
            return true;
        }
        // A partial line beyond kMaxLine is dropped up to its newline rather than grown, which
        // keeps the buffer at its fixed size.
        if (end_ - begin_ > kMaxLine) {
            SkipRestOfLine();
            tooLong = true;
            line = {};
            return true;
        }
        searched = end_ - begin_;
        if (!Fill()) break;
        searched += begin_;  // begin_ is 0 after a fill
    }
    // Input ending in "\n" leaves nothing here, so no empty last line is reported.
    if (begin_ == end_) return false;
    // The last line has no end of line.
    std::size_t stop = end_;
    if (stop > begin_ && buffer_[stop - 1] == '\r') --stop;
    line = std::string_view(buffer_.data() + begin_, stop - begin_);
    begin_ = end_;
    return true;
}

}  // namespace tenvara::cli
