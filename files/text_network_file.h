#pragma once
// The text network file: a readable file of one network. A network section
// (type, error function, layers, units, weights) is followed by a
// normalisation section (the conversion record: classification settings,
// vector normalisations, variables, their factors and missing-value
// substitutes). Functions are stored by the keywords of their tables.
#include <memory>
#include <string>

#include "engine/network/network.h"

// Write to gOutputFile: the header and the network section (nothing for a
// null network), then the normalisation section. They report nothing; the
// caller checks the stream.
void NetWriteTextSection(const Network* net);
void NetWriteNormalisationSection(const Network& net);

// Saves the network as a text network file. The old file is replaced only
// once the whole new file has been written and closed; until then, and after
// any failure, it stays as it was. Returns 1, or 0 after message 144.
int NetSaveTextFile(const Network& net, const std::string& path);

// Reads a text network file (found along the search path). Returns the new
// network, or null after one message. A file that breaks the records'
// invariants (layer and unit counts, weight blocks, conversion record) is
// refused like a truncated one; nothing of it is returned.
std::unique_ptr<Network> NetLoadText(const char* fileName);
inline std::unique_ptr<Network> NetLoadText(const std::string& fileName) { return NetLoadText(fileName.c_str()); }

// The parts of the loader, reading from gInputFile; 1, or 0 after a message.
// The network section, from the line after the header.
int NetReadTextBody(Network& net);
// The normalisation section, entered after its "normalisation" line.
int NetReadNormalisationSection(Network& net);
// The older normalisation layout, entered with its "input_normalisation"
// line in the line buffer.
int NetReadNormalisationOld(Network& net);
