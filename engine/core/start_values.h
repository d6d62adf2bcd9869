#pragma once
// The start-up values of a layer's settings, so that the layer can put them
// back: for a fresh session and before each test. Each file that defines
// settings lists them once, below their definitions, in a StartValues of its
// layer; the list copies the values the definitions gave as the program
// loads, so each start-up value is written in one place, its definition,
// and a setting added to a file's list is reset with its neighbours.
#include <functional>
#include <utility>
#include <vector>

// Every list of one layer.
class StartValuesOfLayer {
public:
    void Add(std::function<void()> restore) { restores_.push_back(std::move(restore)); }
    // Puts every listed setting back to the value it started with.
    void Restore() const
    {
        for (const auto& restore : restores_) restore();
    }

private:
    std::vector<std::function<void()>> restores_;
};

// One file's settings, each copied as it is when the list is made. Made
// below the definitions in the same file, so they have their values then.
class StartValues {
public:
    template <class... T>
    StartValues(StartValuesOfLayer& layer, T&... settings)
    {
        (layer.Add([&settings, start = settings] { settings = start; }), ...);
    }
};
