#pragma once
// The views' answers to the engine's change notices (engine/core/hooks.h): each
// redraws the view that shows what changed, found by its binding name.
void ViewsSubscribeChanges();
