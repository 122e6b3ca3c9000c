#pragma once

#include <QString>
#include <memory>

class QPrinter;

// The page set-up kept as text while the program runs: paper, orientation and margins.
// The text is ours; reading it back applies only the values it can read, so a damaged
// text never leaves the printer with an impossible page.
QString pageSetupText(const QPrinter& printer);
void applyPageSetupText(QPrinter& printer, const QString& text);

// A new printer with the page set-up kept applied, on the default page when none is kept: what a
// print dialog chose for an earlier print is never carried over.
std::unique_ptr<QPrinter> printerWithPageSetup(const QString& kept);
