#include "app/Pictures.h"

// The pictures themselves come with the application shell.
QPixmap ImageLogo() { return QPixmap(); }
QPixmap ImageLogo25() { return QPixmap(); }
QPixmap ImageDelete() { return QPixmap(); }
