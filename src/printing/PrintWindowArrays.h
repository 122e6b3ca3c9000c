#pragma once

#include "platform/ArrayMember.h"
#include "platform/Label.h"
#include "platform/Rectangle.h"

// The control arrays of the page template, each named like its accessor on PrintWindow.
namespace printwindow {

// A fixed caption; its index is fixed when it is made (0 to 45).
using stext = platform::ArrayMember<platform::Label, struct stextTag>;
// A row's level; its index is the row (0 to 23).
using nivo1ST = platform::ArrayMember<platform::Label, struct nivo1STTag>;
// A variable's level and the frame around it; their index is the variable (0 to 16).
using nivo2ST = platform::ArrayMember<platform::Label, struct nivo2STTag>;
using Rectangle1 = platform::ArrayMember<platform::Rectangle, struct Rectangle1Tag>;

}  // namespace printwindow
