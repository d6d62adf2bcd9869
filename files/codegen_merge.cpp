/*
 * Expands template pieces into the output file. CodegenMergeText scans a piece for "$", passes the
 * plain text between marks to CodegenOutput, and fills each mark from a slot or through the
 * callback, which writes to the same output and so lands in place.
 */
#include "files/codegen_merge.h"

#include <algorithm>
#include <cstring>

#include "files/codegen_template.h"

void CodegenOutput::Put(const char* text, std::size_t length)
{
    while (length > 0) {
        if (used_ == kCapacity) Flush();
        const std::size_t n = std::min(length, kCapacity - used_);
        std::memcpy(buffer_.data() + used_, text, n);
        used_ += n;
        text += n;
        length -= n;
    }
}

void CodegenOutput::Flush()
{
    // After one short write nothing more reaches the file, but used_ is still reset, so the loop
    // in Put always finds room and ends.
    if (used_ > 0 && !failed_ && std::fwrite(buffer_.data(), 1, used_, file_) != used_) failed_ = true;
    used_ = 0;
}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The number of two decimal digits at text[i] and text[i + 1], or -1.
int TwoDigits(const std::string& text, std::size_t i)
{
    if (i + 1 >= text.size() || !IsDigit(text[i]) || !IsDigit(text[i + 1])) return -1;
    return (text[i] - '0') * 10 + (text[i + 1] - '0');
}

}  // namespace

void CodegenMergeText(CodegenOutput& out, const std::string& piece, const CodegenSubstitutions& slots,
                      CodegenCallback callback)
{
    std::size_t plainStart = 0;
    std::size_t i = 0;
    // Inserted slot text is not scanned again, so a "$" inside it stays literal. "$123" gives slot
    // 12 followed by "3".
    while ((i = piece.find('$', i)) != std::string::npos) {
        out.Put(piece.data() + plainStart, i - plainStart);
        const int number = i + 1 < piece.size() && piece[i + 1] == 'c' ? TwoDigits(piece, i + 2) : -1;
        if (number >= 0) {
            if (callback) {
                out.Flush();
                callback(out, number);
            } else {
                out.Put(kCodegenMissingCallbackText, std::strlen(kCodegenMissingCallbackText));
            }
            i += 4;
        } else if (const int slot = TwoDigits(piece, i + 1); slot >= 0) {
            out.Put(slots[slot]);
            i += 3;
        } else {
            // Stepping over just this "$" lets the next one start a mark: "$$05" gives "$" and
            // then slot 05.
            out.Put('$');
            i += 1;
        }
        plainStart = i;
    }
    out.Put(piece.data() + plainStart, piece.size() - plainStart);
    out.Flush();
}

void CodegenMergeTemplate(CodegenOutput& out, int piece, const CodegenSubstitutions& slots, CodegenCallback callback)
{
    if (piece < 0 || piece >= gCodegenTemplateCount || piece >= static_cast<int>(gCodegenTemplates.size())) return;
    CodegenMergeText(out, gCodegenTemplates[piece], slots, callback);
}
