#pragma once
// The device procedures' views (link/views.h) over the registered window controls
// (link_ui/windows.h). Each looks its controls up at every call, so it follows the windows as
// they come and go; a control that is not registered is not set.
#include "link/views.h"

namespace platform {
class ProgressBar;
}

// The programming window's measurement controls and the large display, while it is visible.
MeasureView &windowMeasureView();

// The main window's "Serial Number" item.
SerialItemView &windowSerialItem();

// The bar that the memory reads advance (the main window's): installs it as their progress
// view; nullptr: none, the reads only read.
void setProgressBar(platform::ProgressBar *bar);
platform::ProgressBar *progressBar();
