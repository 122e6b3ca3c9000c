#pragma once

#include <QString>

// The footer links that the evaluation and patient-file windows share.

// A mail to the support, its subject the prefix followed by the version. The windows' labels
// differ only by the blank after "v"; the link goes out unescaped, as built.
void openSupportMail(const QString& subjectPrefix);
// The page of the web site that the footers point to.
void openWebPage();
