/*
 * Carries out help calls on one process-wide viewer and state. Each call but Quit reads the help
 * file afresh, picks a topic, records it as open and hands it to the viewer.
 */
#include "platform/services/help.h"

namespace plat {
namespace {

struct Help {
    HelpViewer viewer;
    HelpState state;
};

Help& help()
{
    static Help h;
    return h;
}

const HelpTopic& chosen_topic(const HelpFile& file, HelpCommand command, long data)
{
    if (command == HelpCommand::HelpOnHelp) return help_on_help_topic(file);
    if (command == HelpCommand::Context)
        if (const HelpTopic* topic = help_find_topic(file, data)) return *topic;
    return help_contents_topic(file);
}

}  // namespace

void help_connect_viewer(HelpViewer viewer) { help().viewer = std::move(viewer); }

void help_disconnect_viewer() { help() = Help{}; }

bool help_call(const std::string& file, HelpCommand command, long data)
{
    Help& h = help();
    if (command == HelpCommand::Quit) {
        if (h.state.open && h.state.file == file) {
            // Cleared before the hook runs, so help_state already reports closed inside it.
            h.state = HelpState{};
            if (h.viewer.close) h.viewer.close();
        }
        return true;
    }
    HelpFile contents;
    if (!h.viewer.show || !help_read_file(file, contents)) return false;
    // The topic refers into the local contents, so the viewer may use it only during show.
    const HelpTopic& topic = chosen_topic(contents, command, data);
    h.state = HelpState{true, file, topic.number};
    h.viewer.show(topic);
    return true;
}

const HelpState& help_state() { return help().state; }

}  // namespace plat
