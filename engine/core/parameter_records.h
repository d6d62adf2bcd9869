#pragma once
// The rows of the static binding table: the handlers of every layer take
// one, so the row lives below them all. The run-time record of a control
// (its windows and layout) belongs to the windowing layers above
// (views/control_records.h).

struct KaParameter;
using KaHandler = int (*)(KaParameter* row);
using KaEnablePredicate = int (*)();

// Binding type codes.
enum KaType : int {
    kKaMarker = 0,
    kKaInteger = 1,
    kKaDouble = 2,
    kKaString = 3,
    kKaList = 4,
    kKaSwitch = 5,
    kKaChoice = 6,
    kKaIntegerNoRange = 7,
    kKaButton = 100,
    kKaGraph = 102,
    kKaMenuCommand = 103,
    kKaTextWindow = 104,
    kKaCanvas = 105,
    kKaMatrix = 106,
    kKaBarChart = 107,
    kKaHelpToolButton = 108,
    kKaScatter = 109,
    kKaToolButton = 110,
    kKaMultiSelectList = 111,
    kKaSingleSelectList = 112,
};

// One row of the static binding table.
struct KaParameter {
    const char* name;
    void* storage;
    KaHandler handler;
    int type;
    KaEnablePredicate enabled;
};
