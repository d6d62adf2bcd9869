#pragma once
// Collects every message shown while it lives, and answers questions with
// `answer` (3 yes/OK, 2 no, 1 cancel).
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/message_sink.h"

struct SinkRecorder {
    std::vector<ShownMessage> shown;
    int answer = 1;
    MessageSink old;
    SinkRecorder()
    {
        old = SetMessageSink([this](const ShownMessage& m) {
            shown.push_back(m);
            return answer;
        });
    }
    ~SinkRecorder() { SetMessageSink(std::move(old)); }
    SinkRecorder(const SinkRecorder&) = delete;
    SinkRecorder& operator=(const SinkRecorder&) = delete;

    std::vector<int> Numbers() const
    {
        std::vector<int> numbers;
        for (const auto& m : shown) numbers.push_back(m.number);
        return numbers;
    }
};

inline std::string SourceFile(const char* relative) { return std::string(SORVEX_SOURCE_DIR) + "/" + relative; }

// The number of a shown message; a question is shown by its text, which
// without a message file names its number ("Message 410 ...").
inline int ShownNumber(const ShownMessage& m)
{
    int n = m.number;
    if (n == 0) std::sscanf(m.text.c_str(), "Message %d", &n);
    return n;
}
inline std::vector<int> ShownMessageNumbers(const SinkRecorder& rec)
{
    std::vector<int> numbers;
    for (const ShownMessage& m : rec.shown) numbers.push_back(ShownNumber(m));
    return numbers;
}
