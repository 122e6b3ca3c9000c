#pragma once

#include <QString>
#include <memory>

class QPrinter;

// The page set-up kept as text while the program runs: paper, orientation and margins.
// The text is ours; reading it back applies only the values it can read, so a damaged
// text never leaves the printer with an impossible page.
QString pageSetupText(const QPrinter& printer);
void applyPageSetupText(QPrinter& printer, const QString& text);

// The shared printer with the page set-up kept applied: a new one when there is none yet or when
// `renew` asks for it (a printer whose job failed may fail every later one).
QPrinter& printerWithPageSetup(std::unique_ptr<QPrinter>& printer, const QString& kept, bool renew = false);
