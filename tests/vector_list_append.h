// The vector-list writer's text of count vectors appended to a string: how the tests and the
// benchmark read what the module writes without a scene file around it.
#pragma once

#include <cstdint>
#include <new>
#include <string>

#include "vectorlist/vector_list_text.h"

namespace vantic {

// Appends the text of count vectors to text. The result tells whether any vector was written as
// something other than "Z".
inline bool AppendVectorListText(std::string &text, const double *vectors, int32_t count) {
    bool anyNonZero = false;
    // Written into a block on the stack and appended a block at a time.
    char block[16384];
    int32_t next = 0;
    while (next < count) {
        const int32_t first = next;
        const char *end = WriteVectorListText(block, block + sizeof block, vectors, count, &next, &anyNonZero);
        // After the first block, room for the whole text at the length per vector so far (and an eighth
        // more): the text then grows without being copied again and again.
        if (first == 0 && next < count) {
            const size_t perVector = static_cast<size_t>(end - block) / static_cast<size_t>(next);
            try {
                text.reserve(text.size() + perVector * static_cast<size_t>(count) / 8 * 9);
            } catch (const std::bad_alloc &) {
                // only a guess: the text may still fit as it grows
            }
        }
        text.append(block, static_cast<size_t>(end - block));
    }
    return anyNonZero;
}

}  // namespace vantic
