#pragma once
// The program's own help file: numbered topics of plain text.
//
//   # Sorvex v1.0 help
//   # Lines beginning with "#" before the first topic are comments.
//   @contents 1
//   @helponhelp 2
//   @topic 1 Contents
//   The text of the topic, line by line, as it is shown.
//   @topic 88 Glossary
//   ...
//
// The first line is the header. "@topic", a blank, the topic's number (the
// help context of the controls, 0 or more) and optionally a blank and its
// title begin a topic; the lines up to the next "@topic" are its text (blank
// lines at its end dropped). A text line that begins with "@" is written with
// "@@". "@contents" names the topic the contents command shows (the first
// topic when there is none), "@helponhelp" the one that explains help (the
// contents when there is none). Any other line beginning with "@", a topic
// number given twice or a named topic that is not in the file makes the file
// unreadable, so that a mistake is found rather than shown as the wrong text.
#include <string>
#include <vector>

namespace plat {

struct HelpTopic {
    long number = 0;
    std::string title;
    std::string text;  // lines separated by "\n"
};

struct HelpFile {
    std::vector<HelpTopic> topics;
    long contents = -1;      // -1: the first topic
    long help_on_help = -1;  // -1: the contents topic
};

// Parses the text of a help file. False when it is not a help file, breaks
// the rules above or has no topic.
bool help_parse(const std::string& text, HelpFile& file);

// A help file that is no regular file (a folder, device or pipe) or is
// larger than this is refused before a byte of it is read.
inline constexpr int kHelpFileMegabytes = 16;
// Whether the file at path is one that help_read_file refuses so.
bool help_file_refused(const std::string& path);

// Reads and parses a help file. False when it cannot be read or parsed.
bool help_read_file(const std::string& path, HelpFile& file);

// The topic of that number; null when the file has none.
const HelpTopic* help_find_topic(const HelpFile& file, long number);
const HelpTopic& help_contents_topic(const HelpFile& file);
const HelpTopic& help_on_help_topic(const HelpFile& file);

}  // namespace plat
