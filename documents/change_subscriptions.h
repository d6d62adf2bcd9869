#pragma once
// The document windows' answers to the engine's change notices
// (engine/core/hooks.h): the pattern matrix takes the set's shape and shows its
// cases and variables again, the network set window its entries. The
// program's top subscribes them after the views' answers.
void DocumentsSubscribeChanges();
