#pragma once
// What the views ask of the GUI that hosts them beyond the engine's hooks:
// showing every control's stored value again after a view changed one,
// refusing a view's command while a long operation pumps, wiping the status
// line, and the Edit menu's items that follow a matrix's focus and
// selection. The GUI fills the table at start-up; until then each entry does
// what a view does without the workbench around it (nothing, and no command
// refused).
enum class ViewEditItem : int { Undo, Cut, Copy, Paste, Clear };

struct ViewHost {
    void (*refreshControls)();
    // 1 when the command must not run (the GUI asks the user first).
    int (*commandBusy)();
    void (*clearStatus)();
    void (*enableEditItem)(ViewEditItem item, int enabled);
};

// The table in use; starts with the defaults above.
extern ViewHost gViewHost;
