// The lines of a text mesh file (OFF, ASCII PLY, ASCII STL) as words, each line with its number, so
// that every problem can be placed on its line. Blank lines, and comments where the format has them,
// are passed over.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vhost {

class MeshTextLines {
public:
    // text must outlive the reader; comment is the character that starts a comment ('\0': none).
    MeshTextLines(const std::string &text, char comment, size_t start = 0);

    // The words of the next line that holds any; false at the end of the text.
    bool next(std::vector<std::string_view> &words);
    // The number of the line next() last gave, counted from 1 at the text's start.
    size_t line() const { return line_; }
    // The byte after the line next() last gave.
    size_t offset() const { return std::min(next_, text_.size()); }
    // How far into the text the reader is (0 to 1), for progress.
    double fraction() const { return text_.empty() ? 1.0 : static_cast<double>(next_) / static_cast<double>(text_.size()); }

private:
    const std::string &text_;
    char comment_;
    size_t next_;
    size_t line_ = 0;
};

}  // namespace vhost
