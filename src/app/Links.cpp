/*
 * Builds the footer links: a support mail whose subject is the prefix plus the short version, and
 * the web site's footer page.
 */
#include "app/Links.h"

#include "app/Constants.h"
#include "platform/TextUtil.h"
#include "platform/Ui.h"

void openSupportMail(const QString& subjectPrefix)
{
    platform::Ui::current().openUrl(QStringLiteral("mailto:") + constants::supportMail +
                                    QStringLiteral("?subject=") + subjectPrefix + platform::shortVersion());
}

void openWebPage() { platform::Ui::current().openUrl(constants::webSite + constants::footerPagePath); }
