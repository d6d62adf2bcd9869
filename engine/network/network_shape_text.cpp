/*
 * Writes a network's shape as text; the outer numbers count variables, the inner ones layer units,
 * so 2:5-3:1 is possible.
 */
#include "engine/network/network_shape_text.h"

std::string NetworkShapeText(const Network& net)
{
    std::string text;
    if (net.io.steps != 1) text += "s" + std::to_string(net.io.steps) + " ";
    text += std::to_string(net.io.inputs) + ":";
    for (int l = 0; l < net.LayerCount(); ++l) {
        if (l > 0) text += "-";
        text += std::to_string(net.layers[l].units);
    }
    return text + ":" + std::to_string(net.io.outputs);
}
