#pragma once
// Taking a message does work of its own: it routes input (which may call
// procedures and open menus) and draws the windows' frames and menu bars.
// Memory that cannot be had there, or while a modal loop dispatches a
// message, drops that step and calls the report set here (never within
// itself), so that the program can say so and go on.

namespace plat {

using OutOfMemoryReport = void (*)();
// Answers the report set before.
OutOfMemoryReport set_out_of_memory_report(OutOfMemoryReport report);
// Calls the report, unless it is already running. When memory fails twice
// while the report's own box is up, its loop would come back to the same
// failure for ever and no report can reach the user: the last words go to
// standard error and the process ends with exit code 1.
void report_out_of_memory();
// What the report tells of itself: it begins, and memory failed again while it is up.
void out_of_memory_report_begins();
void out_of_memory_report_failed();
// The last words written then (copied; a text longer than the buffer is cut).
void set_out_of_memory_last_words(const char* text);

}  // namespace plat
