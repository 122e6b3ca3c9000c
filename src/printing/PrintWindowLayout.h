#pragma once

#include <QString>
#include <vector>

#include "platform/Layout.h"
#include "printing/PrintWindowArrays.h"

namespace printwindow {

// What a control of the page template is made as: a plain control of the platform, or a member
// of one of the template's control arrays.
namespace Kind {
using namespace platform::kinds;
inline constexpr platform::Maker stext = platform::member<printwindow::stext>;
inline constexpr platform::Maker Rectangle1 = platform::member<printwindow::Rectangle1>;
inline constexpr platform::Maker nivo1ST = platform::member<printwindow::nivo1ST>;
inline constexpr platform::Maker nivo2ST = platform::member<printwindow::nivo2ST>;
}  // namespace Kind

using platform::Placed;

// The controls that creation batch `batch` (0 to 3) makes, in creation order: every container
// is made before what lies in it, so that those stand in front of it. Their "System" font is
// the page font.
const std::vector<Placed>& creationBatch(int batch);

// The font that "System" stands for on the template, and so on the printed page: the program's
// own font, with the widths the page was drawn for, named so a printer gets it whatever the
// application's font is.
const QString& pageFont();

}  // namespace printwindow
