/*
 * Splits text into lines and each line into words, as views into the caller's text, counting line
 * numbers as it goes.
 */
#include "model/mesh_text_lines.h"

#include <algorithm>
#include <cstring>

namespace vhost {

namespace {

bool Space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

MeshTextLines::MeshTextLines(const std::string &text, char comment, size_t start)
    : text_(text), comment_(comment), next_(std::min(start, text.size())),
      line_(static_cast<size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(next_), '\n'))) {}

bool MeshTextLines::next(std::vector<std::string_view> &words) {
    words.clear();
    while (next_ < text_.size()) {
        const char *begin = text_.data() + next_;
        const char *end = static_cast<const char *>(std::memchr(begin, '\n', text_.size() - next_));
        if (!end) end = text_.data() + text_.size();
        // next_ steps past the newline; on a last line without one it ends at size plus one, which
        // offset() clamps.
        next_ = static_cast<size_t>(end - text_.data()) + 1;
        ++line_;
        // Everything from the comment character to the line's end is dropped.
        const char *stop = comment_ ? static_cast<const char *>(std::memchr(begin, comment_, static_cast<size_t>(end - begin))) : nullptr;
        if (!stop) stop = end;
        for (const char *i = begin; i < stop;) {
            while (i < stop && Space(*i)) ++i;
            const char *start = i;
            while (i < stop && !Space(*i)) ++i;
            if (i > start) words.emplace_back(start, static_cast<size_t>(i - start));
        }
        // A line with no words, blank or only a comment, is counted but skipped.
        if (!words.empty()) return true;
    }
    return false;
}

}  // namespace vhost
