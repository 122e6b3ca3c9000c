#pragma once

#include <QString>
#include <QtGlobal>

// A file the build made for the tests (the program, a library loaded into it): by the path the
// build gave it, or by the path the environment variable `variable` gives, that of a copy, as when
// the tests run as an ordinary user whom the build's own folder may be closed to.
inline QString builtFile(const char* variable, const char* builtPath)
{
    return qEnvironmentVariableIsEmpty(variable) ? QString::fromUtf8(builtPath)
                                                 : qEnvironmentVariable(variable);
}
