#pragma once

#include <QString>
#include <vector>

#include "form/Window1Arrays.h"
#include "platform/Layout.h"

namespace window1 {

// What a control of the evaluation window is made as: a plain control of the platform, or a
// member of one of the window's control arrays.
namespace Kind {
using namespace platform::kinds;
inline constexpr platform::Maker VariableST = platform::member<window1::VariableST>;
inline constexpr platform::Maker nivo1ST = platform::member<window1::nivo1ST>;
inline constexpr platform::Maker nivo2ST = platform::member<window1::nivo2ST>;
inline constexpr platform::Maker nefaitpascb = platform::member<window1::nefaitpascb>;
inline constexpr platform::Maker spontanementcb = platform::member<window1::spontanementcb>;
inline constexpr platform::Maker totalementcb = platform::member<window1::totalementcb>;
inline constexpr platform::Maker correctementcb = platform::member<window1::correctementcb>;
inline constexpr platform::Maker habituellementcb = platform::member<window1::habituellementcb>;
inline constexpr platform::Maker aucunpbcb = platform::member<window1::aucunpbcb>;
}  // namespace Kind

using platform::Placed;

// The controls that creation step `step` (0 to 9) makes, in creation order: a control made
// later lies above the ones made before it.
const std::vector<Placed>& creationStep(int step);

// The design values of a control, by its name and index (-1 outside an array); null for a name
// the layout does not make.
const platform::Design* designOf(const QString& name, int index = -1);

}  // namespace window1
