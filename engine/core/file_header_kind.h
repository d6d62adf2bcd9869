#pragma once
// The header line that begins each section of the system's sectioned text
// files (GUI definitions, settings): "# Sorvex v<major>.<minor> <kind>".

enum FileHeaderKind {
    kHeaderNone = -1,  // not a header line of the system
    kHeaderOther = 0,  // a header with a kind word not listed here
    kHeaderConfiguration = 1,
    kHeaderStatistics = 2,
    kHeaderPool = 3,
    kHeaderLayout = 4,  // "layout" or "screen"
    kHeaderConfigurationLayout = 5,
    kHeaderOutput = 6,  // "output" or "output."
    kHeaderScaleFactors = 7,
};

// Returns the kind code of the line. *kind points at a buffer holding the
// lower-cased kind word (at most 83 characters), valid until the next call.
// A line without the prefix empties the word, sets the version to 0.0 and
// gives -1; a version or word the line does not carry leaves major and minor
// as they were and the word empty.
int ParseFileHeaderKind(const char* line, int* major, int* minor, const char** kind);
