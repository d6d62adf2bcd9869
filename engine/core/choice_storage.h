#pragma once
// Storage of a choice parameter (binding type 6): the selected index and the
// option labels it indexes, which the option lists give it at start-up.
#include <string>
#include <vector>

struct ChoiceStorage {
    int value = 0;
    const std::vector<std::string>* labels = nullptr;
};
