/*
 * Checks for a newer version of the program. Get sends one request through the manager this object
 * owns, and replyFinished takes the reply. A reply that carries an HTTP status goes to
 * Event_PageReceived, which compares the leading number of the running version with that of the
 * page and may offer the download page. reply_ and running_ track the one request in flight, and
 * serverOverride changes only the address that versionFileUrl returns.
 */
#include "app/CheckVersionCL.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QUrl>

#include "app/Constants.h"
#include "platform/TextUtil.h"
#include "platform/Ui.h"

namespace {
// Holds no value unless a test has set a base address, in which case the real site is used for
// every address except the version file's.
std::optional<QString> serverOverride;
}

CheckVersionCL::CheckVersionCL(QObject* parent) : QObject(parent), manager_(new QNetworkAccessManager(this))
{
}

CheckVersionCL::~CheckVersionCL()
{
    // It disconnects before aborting, so the finished signal that abort raises does not reach
    // replyFinished while this object is being destroyed.
    if (reply_) {
        reply_->disconnect(this);
        reply_->abort();
    }
}

QString CheckVersionCL::versionFileUrl()
{
    return serverOverride.value_or(constants::webSite) + constants::versionFilePath;
}

void CheckVersionCL::overrideServer(std::optional<QString> baseUrl) { serverOverride = std::move(baseUrl); }

void CheckVersionCL::Get(const QString& url)
{
    // A second Get drops the earlier reply. Disconnecting it first keeps its abort from clearing
    // running_ or emitting finished on behalf of the new request.
    if (reply_) {
        reply_->disconnect(this);
        reply_->abort();
        reply_->deleteLater();
    }
    running_ = true;
    reply_ = manager_->get(QNetworkRequest(QUrl(url)));
    connect(reply_, &QNetworkReply::finished, this, &CheckVersionCL::replyFinished);
}

void CheckVersionCL::replyFinished()
{
    QNetworkReply* reply = reply_.data();
    // A null reply_ means this reply was already handled or was dropped by a later Get.
    if (!reply) return;
    reply_ = nullptr;
    // deleteLater is used because this runs inside the reply's own signal.
    reply->deleteLater();
    // No status means no response at all (no network, refused, unknown host): nothing is shown.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid()) {
        Event_PageReceived(reply->url().toString(), status.toInt(), reply->rawHeaderPairs(),
                           QString::fromUtf8(reply->readAll()));
    }
    running_ = false;
    emit finished();
}

void CheckVersionCL::Event_PageReceived(const QString& url, int status, const Headers& headers,
                                        const QString& content)
{
    Q_UNUSED(url);
    Q_UNUSED(headers);
    // An error page, even one that begins with digits, offers no download.
    if (status != 200) return;
    const double running = leadingNumber(platform::shortVersion());
    const double latest = leadingNumber(content);
    // An equal version, or a text that reads as 0, offers nothing. For example, a running version
    // of 2.4 against a page reading "2.10" (which reads as 2.1) gives no offer.
    if (!(running < latest)) return;

    platform::Question q;
    q.icon = platform::Icon::Caution;
    q.message = QStringLiteral("Une version plus récente de TavelorPro est disponible sur le site ") +
                constants::webHost + QStringLiteral(". Voulez-vous aller la télécharger maintenant ?");
    q.explanation =
        QStringLiteral("Cette vérification sera à nouveau faite au prochain lancement de l'application.");
    q.actionCaption = QStringLiteral("Oui");
    q.alternateCaption = QStringLiteral("Non");
    q.defaultCaption = QStringLiteral("Oui");
    if (platform::Ui::current().ask(q) == QLatin1String("Oui"))
        platform::Ui::current().openUrl(constants::webSite + constants::downloadPagePath);
}

double CheckVersionCL::leadingNumber(const QString& text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto isDigit = [&](qsizetype at) {
        return at < n && text[at] >= QLatin1Char('0') && text[at] <= QLatin1Char('9');
    };
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) ++i;
    const qsizetype digitsStart = i;
    while (isDigit(i)) ++i;
    bool anyDigit = i > digitsStart;
    if (i < n && text[i] == QLatin1Char('.')) {
        const qsizetype point = i++;
        while (isDigit(i)) ++i;
        // A trailing point is dropped, so "3." reads as 3, while "." alone reads as 0.
        if (i == point + 1) {
            i = point;  // a point with no digit after it ends the number
        } else {
            anyDigit = true;
        }
    }
    if (!anyDigit) return 0;
    return text.left(i).toDouble();
}
