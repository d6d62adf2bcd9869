#pragma once
// Collects every message shown while it lives, and answers questions with
// `answer` (3 yes/OK, 2 no, 1 cancel).
#include <string>
#include <utility>
#include <vector>

#include "gui/message_sink.h"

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
