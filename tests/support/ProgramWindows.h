#pragma once

#include <functional>
#include <vector>

#include "platform/Window.h"

// Every window class of the program, each with the accessor that opens it (or returns the open
// one): the tests that walk every window take them from here, so a new window is walked by all.
struct ProgramWindow {
    const char* name;
    std::function<platform::Window*()> open;
};

const std::vector<ProgramWindow>& programWindows();
