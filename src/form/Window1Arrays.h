#pragma once

#include "platform/ArrayMember.h"
#include "platform/CheckBox.h"
#include "platform/Label.h"

// The control arrays of the evaluation window, each named like its accessor on Window1.
namespace window1 {

// The boxes of the grid, one array a column; a member's index is its row (0 to 23).
using nefaitpascb = platform::ArrayMember<platform::CheckBox, struct nefaitpascbTag>;        // NE FAIT PAS
using spontanementcb = platform::ArrayMember<platform::CheckBox, struct spontanementcbTag>;  // S
using totalementcb = platform::ArrayMember<platform::CheckBox, struct totalementcbTag>;      // T
using correctementcb = platform::ArrayMember<platform::CheckBox, struct correctementcbTag>;  // C
using habituellementcb = platform::ArrayMember<platform::CheckBox, struct habituellementcbTag>;  // H
using aucunpbcb = platform::ArrayMember<platform::CheckBox, struct aucunpbcbTag>;  // no adverb is a problem

// A row's level; its index is the row (0 to 23).
using nivo1ST = platform::ArrayMember<platform::Label, struct nivo1STTag>;
// A variable's level and its caption; their index is the variable (0 to 16).
using nivo2ST = platform::ArrayMember<platform::Label, struct nivo2STTag>;
using VariableST = platform::ArrayMember<platform::Label, struct VariableSTTag>;

}  // namespace window1
