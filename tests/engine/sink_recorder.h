#pragma once
// Records every message shown while it lives, so tests can check numbers.
#include <vector>

#include "gui/message_sink.h"

struct SinkRecorder {
    std::vector<ShownMessage> shown;
    MessageSink old;
    SinkRecorder()
    {
        old = SetMessageSink([this](const ShownMessage& m) {
            shown.push_back(m);
            return 1;
        });
    }
    ~SinkRecorder() { SetMessageSink(std::move(old)); }
    std::vector<int> Numbers() const
    {
        std::vector<int> n;
        for (const auto& m : shown) n.push_back(m.number);
        return n;
    }
};
