#pragma once
// The merge language of the C-source template: a piece is copied to the
// output with "$NN" replaced by the text of substitution slot NN and "$cNN"
// by what the piece's callback writes for number NN.
#include <array>
#include <cstddef>
#include <cstdio>
#include <string>

// The buffered output of the generator: texts are gathered in 10,000 bytes
// and written out when the buffer is full, before each callback and at the
// end of each piece. A write that falls short marks the output failed; the
// rest is then dropped.
class CodegenOutput {
public:
    explicit CodegenOutput(std::FILE* file) : file_(file) {}
    CodegenOutput(const CodegenOutput&) = delete;
    CodegenOutput& operator=(const CodegenOutput&) = delete;

    void Put(const char* text, std::size_t length);
    void Put(const std::string& text) { Put(text.data(), text.size()); }
    void Put(char c) { Put(&c, 1); }
    // Writes out what was gathered.
    void Flush();
    bool Failed() const { return failed_; }

private:
    static constexpr std::size_t kCapacity = 10000;
    std::FILE* file_;
    std::array<char, kCapacity> buffer_{};
    std::size_t used_ = 0;
    bool failed_ = false;
};

// The substitution slots 00 to 99; each holds the empty text until set.
inline constexpr int kCodegenSlotCount = 100;
using CodegenSubstitutions = std::array<std::string, kCodegenSlotCount>;

// A callback writes its part of the output for the number of a "$cNN".
using CodegenCallback = void (*)(CodegenOutput& out, int number);

// What a "$cNN" writes in a piece merged without callback.
inline constexpr const char* kCodegenMissingCallbackText =
    "\n$$$$\nERROR: Merge callback requested but not provided\n$$$\n";

// Merges piece `piece` of the loaded template (nothing for a piece beyond
// the template's count). A "$" not followed by exactly two decimal digits,
// or by "c" and two decimal digits, is copied as it stands.
void CodegenMergeTemplate(CodegenOutput& out, int piece, const CodegenSubstitutions& slots, CodegenCallback callback);
// The same for a piece given as text.
void CodegenMergeText(CodegenOutput& out, const std::string& piece, const CodegenSubstitutions& slots,
                      CodegenCallback callback);
