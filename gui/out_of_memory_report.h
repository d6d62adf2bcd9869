#pragma once
// Saying "out of memory" must not itself need memory: the text of message 20
// is copied into a fixed buffer once the message file is read, and the
// report falls back to standard error when even the box cannot be had.

// Copies the text of message 20 (its number alone while there is no
// message file) into the report's buffer.
void KagPrepareOutOfMemoryText();

// Shows message 20 from the prepared text. When showing it runs out of
// memory too, or a report is already being shown, the text goes to standard
// error instead; nothing is thrown, so the command ends and the program goes on.
void KagReportOutOfMemory() noexcept;
