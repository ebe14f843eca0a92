// Reads text one line at a time through a fixed buffer, so memory stays flat however long the
// input runs. A line longer than the limit is skipped and reported as too long.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string_view>
#include <vector>

namespace tenvara::cli {

class LineReader {
public:
    static constexpr std::size_t kMaxLine = 64 * 1024;

    explicit LineReader(std::FILE* in);

    // The next line without its "\n" or "\r\n"; false at the end of the input. `line` stays
    // valid until the next call. For a line beyond kMaxLine, `tooLong` is set and `line` empty.
    bool Next(std::string_view& line, bool& tooLong);

private:
    bool Fill();  // reads more after the unread part; false when nothing more came
    void SkipRestOfLine();

    std::FILE* in_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
};

}  // namespace tenvara::cli
