#pragma once
// The program's own cursors and accelerator tables. Their sources are the
// text files resources/pictures/*.txt and resources/accelerators.txt, which
// the build turns into the tables below (the icons become pictures beside
// the program, drawn through views/draw_helpers.h).
#include <cstdint>

#include "platform/cursor.h"
#include "platform/menus/menu.h"

struct KagCursorPicture {
    const char* name;
    int width, height, hotX, hotY;
    const std::uint32_t* argb;  // width x height pixels, 0xAARRGGBB, row by row
};
struct KagAcceleratorRow {
    const char* table;
    char key;  // 'A'..'Z' or '0'..'9'
    int alt, ctrl;
    int id;
};
// Ended by a row whose name (table) is null.
extern const KagCursorPicture gCursorPictures[];
extern const KagAcceleratorRow gAcceleratorRows[];

// The named cursor, made once for the run; the arrow when there is none.
plat::Cursor KagLoadCursor(const char* name);
// The rows of the named table; empty when there is none.
plat::AcceleratorTable KagLoadAccelerators(const char* name);
