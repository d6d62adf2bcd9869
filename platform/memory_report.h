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
// Calls the report, unless it is already running.
void report_out_of_memory();

}  // namespace plat
