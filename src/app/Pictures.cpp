/*
 * Gives the three resource pictures, each from its own function-local PictureSlot. A slot opens
 * its file whenever it holds no picture and counts each try. resourceSlot runs the resource
 * initialisation once, at the first call of any of the three, before any slot opens its file.
 */
#include "app/Pictures.h"

#include "app/PictureSlot.h"

// The resources are compiled into a static library: this reference links them in.
static void initResources() { Q_INIT_RESOURCE(resources); }

QPixmap PictureSlot::get()
{
    // A null picture means either not opened yet or failed to open, so every get() retries until a
    // picture loads.
    if (picture_.isNull()) {
        ++openAttempts_;
        picture_ = QPixmap(path_);
    }
    return picture_;
}

namespace {
PictureSlot& resourceSlot(PictureSlot& slot)
{
    static const bool linked = (initResources(), true);
    Q_UNUSED(linked);
    return slot;
}
}  // namespace

QPixmap ImageLogo()
{
    static PictureSlot slot(QStringLiteral(":/ruvologo.jpg"));
    return resourceSlot(slot).get();
}

QPixmap ImageLogo25()
{
    static PictureSlot slot(QStringLiteral(":/ruvologo25.jpg"));
    return resourceSlot(slot).get();
}

QPixmap ImageDelete()
{
    static PictureSlot slot(QStringLiteral(":/delete.jpg"));
    return resourceSlot(slot).get();
}
