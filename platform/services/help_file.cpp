/*
 * Parses a help text into numbered topics and finds them again by number. help_parse works line by
 * line: a header first, then directives that begin with "@", with the lines after a topic
 * directive gathered as its text. help_read_file feeds it from a regular file of limited size. The
 * lookups fall back from help on help to the contents and from there to the first topic, so they
 * need a file with at least one topic, which a successful parse ensures.
 */
#include "platform/services/help_file.h"

#include "platform/services/regular_file.h"

#include <cstdint>
#include <cstdio>
#include <string_view>

namespace plat {
namespace {

bool parse_number(std::string_view digits, long& number)
{
    // Nine digits reach at most 999999999, which fits a 32-bit long, so the sum below cannot
    // overflow. An empty text, a sign or a blank is refused.
    if (digits.empty() || digits.size() > 9) return false;
    number = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return false;
        number = number * 10 + (c - '0');
    }
    return true;
}

bool is_header(std::string_view line)
{
    constexpr std::string_view kStart = "# Sorvex v";
    constexpr std::string_view kKind = " help";
    if (!line.starts_with(kStart) || !line.ends_with(kKind)) return false;
    // The length cannot go below zero, as the end of kStart and the beginning of kKind share no
    // characters. The version is split at its first dot: 1.2 passes, while 1.2.3 fails because
    // "2.3" is not a number.
    const std::string_view version = line.substr(kStart.size(), line.size() - kStart.size() - kKind.size());
    const auto dot = version.find('.');
    long major = 0, minor = 0;
    return dot != std::string_view::npos && parse_number(version.substr(0, dot), major) &&
           parse_number(version.substr(dot + 1), minor);
}

// "@word rest": the word and what follows its blank.
bool split_directive(std::string_view line, std::string_view& word, std::string_view& rest)
{
    // The line must begin with "@". "@topic 12 Printing" gives "topic" and "12 Printing"; a lone
    // "@", or a blank right after it, gives an empty word and is refused.
    const auto blank = line.find(' ');
    word = line.substr(1, blank == std::string_view::npos ? std::string_view::npos : blank - 1);
    rest = blank == std::string_view::npos ? std::string_view() : line.substr(blank + 1);
    return !word.empty();
}

bool parse_topic_line(std::string_view rest, HelpTopic& topic)
{
    const auto blank = rest.find(' ');
    // "12 Printing" gives number 12 and the title "Printing"; "12" alone gives an empty title.
    topic.title.assign(blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1));
    return parse_number(rest.substr(0, blank), topic.number);
}

// Drops the newline added after the last line and any blank lines that separate the topic from the
// next one.
void end_topic(HelpTopic& topic)
{
    while (!topic.text.empty() && topic.text.back() == '\n') topic.text.pop_back();
}

}  // namespace

bool help_parse(const std::string& text, HelpFile& file)
{
    file = HelpFile{};
    std::string_view rest(text);
    bool first = true;
    HelpTopic* topic = nullptr;
    while (!rest.empty()) {
        const auto end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        // A last line without a newline uses up the rest, which ends the loop.
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (first) {
            if (!is_header(line)) return false;
            first = false;
            continue;
        }
        // Inside a topic a line is text unless it begins with a single "@", so "#" lines are kept
        // there. A doubled "@" stands for one: "@@home" adds "@home".
        if (line.starts_with("@@") || (!line.starts_with("@") && topic)) {
            if (!topic) return false;
            topic->text.append(line.starts_with("@@") ? line.substr(1) : line);
            topic->text += '\n';
            continue;
        }
        if (!line.starts_with("@")) {
            if (!line.empty() && line.front() != '#') return false;  // text before any topic
            continue;
        }
        std::string_view word, args;
        if (!split_directive(line, word, args)) return false;
        if (word == "topic") {
            HelpTopic next;
            // A number already in use is refused, since a lookup would only ever find the first
            // topic that has it.
            if (!parse_topic_line(args, next) || help_find_topic(file, next.number)) return false;
            if (topic) end_topic(*topic);
            file.topics.push_back(std::move(next));
            // push_back may move the topics in memory, so the pointer is taken anew; the previous
            // topic had to be finished before that.
            topic = &file.topics.back();
        } else if (word == "contents") {
            if (!parse_number(args, file.contents)) return false;
        } else if (word == "helponhelp") {
            if (!parse_number(args, file.help_on_help)) return false;
        } else {
            return false;
        }
    }
    if (topic) end_topic(*topic);
    if (file.topics.empty()) return false;
    // Checked only at the end because the directive may name a topic that comes later.
    // parse_number gives no negative numbers, so a negative value means no directive set it.
    if (file.contents >= 0 && !help_find_topic(file, file.contents)) return false;
    if (file.help_on_help >= 0 && !help_find_topic(file, file.help_on_help)) return false;
    return true;
}

namespace {
constexpr std::uint64_t kHelpFileBytes = std::uint64_t(kHelpFileMegabytes) << 20;
}  // namespace

bool help_read_file(const std::string& path, HelpFile& file)
{
    std::string text;
    if (read_regular_file(path, kHelpFileBytes, text) != RegularFileStatus::opened) {
        file = HelpFile{};
        return false;
    }
    return help_parse(text, file);
}

bool help_file_refused(const std::string& path)
{
    // Opened only to learn the status. A file that opens, or fails for another reason such as
    // being unreadable, does not count as refused.
    const RegularFile opened = open_regular_file(path, kHelpFileBytes);
    if (opened.file) std::fclose(opened.file);
    return opened.status == RegularFileStatus::not_regular || opened.status == RegularFileStatus::too_large;
}

const HelpTopic* help_find_topic(const HelpFile& file, long number)
{
    for (const HelpTopic& topic : file.topics)
        if (topic.number == number) return &topic;
    return nullptr;
}

const HelpTopic& help_contents_topic(const HelpFile& file)
{
    const HelpTopic* topic = help_find_topic(file, file.contents);
    return topic ? *topic : file.topics.front();
}

const HelpTopic& help_on_help_topic(const HelpFile& file)
{
    const HelpTopic* topic = help_find_topic(file, file.help_on_help);
    return topic ? *topic : help_contents_topic(file);
}

}  // namespace plat
