#pragma once
// The designers' answers to the engine's change notices (engine/core/hooks.h):
// the input-selection mask forgotten when it no longer fits the set, and the
// network designer started on a freshly read set when the user asked for
// it. The program's top subscribes them at start-up.
void DesignSubscribeChanges();
