#pragma once
// The text viewer: a read-only, scrollable child window (class
// "SORVEXTEXTVIEWER") that shows a growing text in the fixed-pitch font (or
// the proportional one, for prose) and keeps the newest lines in view while
// the user looks at the end. Its lines follow the window's size; the user
// selects text with the mouse and copies it with Ctrl+C, and Ctrl+Home and
// Ctrl+End go to the start and the end. Its state belongs to the parameter
// record (binding type 104) as the record's view.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/message.h"
#include "views/control_records.h"

struct KagTextViewer {
    int topLine = 0;      // first visible line
    int leftColumn = 0;   // first visible column
    int lineCount = 0;    // a last line without a line feed counts
    int longestLine = 0;  // characters of the longest line
    std::size_t charCount = 0;
    int visibleLines = 0;
    int visibleColumns = 0;
    std::size_t granularity = 100;  // the buffer grows in multiples of it
    std::size_t capacity = 0;       // bytes of the buffer, the terminator included
    std::vector<char> text;         // empty while the viewer holds no text
    plat::Window window;
    bool prose = false;  // drawn in the proportional font
    // Of prose: the whole lines before this offset are measured, the widest
    // of them this many average character widths.
    std::size_t proseMeasured = 0;
    int proseWidest = 0;
    // The selection: the characters from the smaller to the larger offset;
    // none while they are equal.
    std::size_t selectionAnchor = 0;
    std::size_t selectionEnd = 0;
};

// The viewer of a record, or null.
KagTextViewer* KagTextViewerOf(const KagParameter* record);
// Registers the window class (start-up); 1 when it is registered afterwards.
int KagRegisterTextViewerClass();
// Creates the viewer in the parent (the window named by the record's
// location), 10 pixels from its left edge and as wide as the parent less 10;
// width and height needed come back in the results. 0 when no window is made.
int KagTextViewerCreate(KagParameter* record, plat::Window parent, int* width, int* height);
// Each refuses a record whose binding is not a text window (with an error
// naming the function) and then does nothing.
void KagTextViewerClearText(KagParameter* record);
// 1 when replaced; 0 when refused or out of memory (the old text stays).
int KagTextViewerReplaceText(KagParameter* record, const char* text);
// 1 when appended; 0 when refused or out of memory (the old text stays).
int KagTextViewerAppendText(KagParameter* record, const char* text);
// Gives the viewer a buffer for that many characters (rounded up to the
// granularity, one byte for the terminator always left), keeping its text;
// 1, or 0 with a status message when memory runs out (nothing changes).
int KagTextViewerAllocSpace(KagTextViewer* viewer, std::size_t length);
void TextViewerSetScrollRanges(KagTextViewer* viewer);
// Draws the record's viewer in the proportional font, for a pane of prose.
void KagTextViewerUseProseFont(KagParameter* record);
// The text the user selected; empty when nothing is.
std::string KagTextViewerSelectedText(const KagTextViewer* viewer);
// Invalidates the viewer and repaints it at once.
void TextViewerRedraw(KagParameter* record);
plat::Result SorTextViewerWndProc(plat::Window w, unsigned message, plat::WParam wparam, plat::LParam lparam);
