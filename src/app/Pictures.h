#pragma once

#include <QPixmap>

// The three pictures of the program's resources, opened on first use and kept; a
// picture that cannot be opened is looked for again at the next use. Every caller gets
// the same shared picture: draw it, never change it.
QPixmap ImageLogo();
QPixmap ImageLogo25();
QPixmap ImageDelete();
