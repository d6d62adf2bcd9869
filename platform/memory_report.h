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
// Calls the report, unless it is already running. When the report itself
// cannot be made twice running (memory fails again while it is shown, or it
// says it could not be shown) without one shown whole between, no report can
// reach the user and the loop would come back to the same failure for ever:
// the last words go to standard error and the process ends with exit code 1.
void report_out_of_memory();
// The report could not be shown (its own memory failed).
void out_of_memory_report_failed();
// The last words written then (copied; a text longer than the buffer is cut).
void set_out_of_memory_last_words(const char* text);

}  // namespace plat
