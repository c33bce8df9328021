#pragma once

// Connects the windows of every subsystem to the buttons and menus that open
// them.
void WireWindows();
