#pragma once

#include <QList>
#include <QNetworkReply>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <optional>

class QNetworkAccessManager;

// The update check: one GET of the version file; a higher version than the running one
// offers to open the download page.
class CheckVersionCL : public QObject {
    Q_OBJECT
public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;

    explicit CheckVersionCL(QObject* parent = nullptr);
    ~CheckVersionCL() override;

    // Starts the request and returns at once. A request that fails shows nothing.
    void Get(const QString& url);
    bool isRunning() const { return running_; }

    // Raised once a response has been read in full.
    void Event_PageReceived(const QString& url, int status, const Headers& headers, const QString& content);

    // The decimal number at the start of a text (a point before the decimals); 0 when the
    // text does not begin with one. "2.4.1" reads 2.4, "2.10" reads 2.1.
    static double leadingNumber(const QString& text);

    // The version file's address. Tests send the request to a server of their own; the
    // message and the download page stay those of the real server.
    static QString versionFileUrl();
    static void overrideServer(std::optional<QString> baseUrl);

signals:
    // The answer has been handled, or the request has failed.
    void finished();

private:
    void replyFinished();

    QNetworkAccessManager* manager_;
    QPointer<QNetworkReply> reply_;
    bool running_ = false;
};
