#include <QStringList>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "platform/Control.h"
#include "platform/Layout.h"
#include "support/AppFixture.h"
#include "support/ProgramWindows.h"

// Handlers and accessors find their controls by name: a control renamed in a layout table
// would silently lose its events and leave its accessor empty. Every window of the program is
// made here and each of its binding rows and accessors must find its control.
namespace {

using Wiring = AppFixture;

std::string describe(const QWidget* control)
{
    std::string text = platform::control::name(control).toStdString();
    if (platform::control::index(control) >= 0)
        text += "(" + std::to_string(platform::control::index(control)) + ")";
    return text;
}

}  // namespace

TEST_F(Wiring, EveryBindingRowAndAccessorOfEveryWindowFindsItsControl)
{
    ASSERT_TRUE(startApp());
    const std::vector<platform::Accessor>& accessors = platform::accessors();
    std::set<std::string> ownersReached;
    std::map<std::string, int> membersFound;  // by "owner::name", for the arrays

    for (const ProgramWindow& entry : programWindows()) {
        platform::Window* window = entry.open();
        ASSERT_NE(window, nullptr) << entry.name;
        EXPECT_EQ(window->unboundBindings(), QStringList())
            << entry.name << ": binding rows whose name matches no control";

        std::set<QString> arrays;
        for (const platform::Accessor& accessor : accessors) {
            if (!accessor.appliesTo(*window)) continue;
            ownersReached.insert(accessor.owner);
            const QString name = QString::fromUtf8(accessor.name);
            if (!accessor.array) {
                EXPECT_NE(accessor.call(*window, -1), nullptr)
                    << entry.name << ": the accessor " << accessor.owner << "::" << accessor.name
                    << " finds no control";
                continue;
            }
            // An array's range is the members its window makes; a base class's array may have
            // none on one of its windows.
            arrays.insert(name);
            int& found = membersFound[std::string(accessor.owner) + "::" + accessor.name];
            for (QWidget* control : window->controls()) {
                const int index = platform::control::index(control);
                if (index < 0 || platform::control::name(control) != name) continue;
                EXPECT_EQ(accessor.call(*window, index), control)
                    << entry.name << ": " << accessor.owner << "::" << accessor.name << "(" << index
                    << ") does not give its member";
                ++found;
            }
        }
        // A member renamed alone leaves its array whole but for it: every member is reached by the
        // accessor of its name.
        for (QWidget* control : window->controls()) {
            if (platform::control::index(control) < 0) continue;
            EXPECT_TRUE(arrays.count(platform::control::name(control)))
                << entry.name << ": " << describe(control) << " has no array accessor of its name";
        }
    }

    for (const platform::Accessor& accessor : accessors) {
        EXPECT_TRUE(ownersReached.count(accessor.owner))
            << "no window of " << accessor.owner << " is walked here (" << accessor.name << ")";
        if (accessor.array) {
            EXPECT_GT((membersFound[std::string(accessor.owner) + "::" + accessor.name]), 0)
                << "the array accessor " << accessor.owner << "::" << accessor.name << " finds no member";
        }
    }
}
