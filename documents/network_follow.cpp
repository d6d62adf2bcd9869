/*
 * Brings the rest of the program into line after another network becomes current.
 * ResetAfterNetworkLoad marks results stale, binds the patterns, takes over the network's sizes,
 * announces the change and ends with FormatMainTitle, which gets its shape text from
 * FormatNetworkShape. Both cope with there being no current network.
 */
#include "documents/network_follow.h"

#include "documents/document_names.h"
#include "documents/documents_settings.h"
#include "engine/cases/bind_patterns.h"
#include "engine/cases/pattern_ops.h"
#include "engine/cases/pattern_set.h"
#include "engine/core/hooks.h"
#include "engine/network/net_types.h"
#include "engine/network/network.h"
#include "engine/network/network_shape_text.h"
#include "engine/network/weight_init.h"
#include "engine/training/training_params.h"
#include "files/netbank_index.h"
#include "gui/shell_globals.h"

int gNetLayer = 1;

// The setting above as the program starts, to put it back.
static const StartValues kStartValues(DocumentsStartValues(), gNetLayer);

void ResetAfterNetworkLoad()
{
    NotifyChanged(EngineChange::ResultsStale);
    BindPatternsToNet();
    gNetLayer = 1;
    if (gCurrentNetwork) {
        gPatternNewInputs = gCurrentNetwork->io.inputs;
        gPatternNewOutputs = gCurrentNetwork->io.outputs;
    }
    NotifyChanged(EngineChange::NetworkReplaced);
    PatIgnoreTimeSeriesLead();
    NetRandomiseDefaults(gCurrentNetwork.get());
    FormatMainTitle();
}

std::string FormatNetworkShape() { return gCurrentNetwork ? NetworkShapeText(*gCurrentNetwork) : std::string(); }

void FormatMainTitle()
{
    std::string title = GetAppTitle();
    // The network is named only inside this branch: without a pattern set the title stays the bare
    // application title, even when a network is current.
    if (gCurrentPatternSet) {
        title += " - " + gPatternBaseName;
        if (gCurrentNetbank && gCurrentNetwork)
            title += std::string(", ") + NetTypeDisplayName(gCurrentNetwork->type) + " " + FormatNetworkShape();
    }
    SetMainWindowTitle(title.c_str());
}

