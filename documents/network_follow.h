#pragma once
// What follows when another network becomes current (loaded, chosen from the
// set, replaced): the data bound to it, the layer its views show, and the
// main window's title that names the data and the network.
#include <string>

// The 1-based layer the network views show; a network loaded or closed
// shows its first.
extern int gNetLayer;

void ResetAfterNetworkLoad();
// "s3 4:4-6-3:3": steps when not 1, inputs, the units of each layer, outputs.
std::string FormatNetworkShape();
// The application title, the pattern set's base name and the network's type
// and shape, as far as they are open.
void FormatMainTitle();
