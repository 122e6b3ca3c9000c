/*
 * Drives the program's update check against a small HTTP server on the loopback address, and
 * checks how the leading version number is read from a reply. VersionServer listens on a free
 * port, records each request line and replies with whatever status and body the test last set; it
 * can also hold replies until release() or abort connections once a request is read. The
 * UpdateCheck fixture points the program's update address at that server, so a test sets the
 * reply, starts the app or a check, waits for the check to end, then inspects the questions asked,
 * messages shown, URLs opened and requests received.
 */
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include "TestWait.h"
#include "app/App.h"
#include "app/CheckVersionCL.h"
#include "support/AppFixture.h"
#include "support/NetworkGuard.h"

namespace {

// A one-file HTTP server on 127.0.0.1 that answers every GET with the status and body
// it is given, and records the requested paths.
class VersionServer {
public:
    VersionServer()
    {
        // Port 0 lets the system pick a free port, which url() reads back through serverPort().
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            // One newConnection signal may cover several waiting sockets, so all pending ones are
            // taken.
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                // With the socket as context, the slot is cut when the socket is deleted.
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { read(socket); });
                // A deleted socket nulls its QPointer in held_, which release() skips.
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    QString url() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }
    void answer(int status, const QByteArray& body)
    {
        status_ = status;
        body_ = body;
    }
    // Requests are held until release() (or dropped unanswered with drop()).
    void hold() { holding_ = true; }
    void release()
    {
        holding_ = false;
        // A held client that disconnected before release() has a null pointer here and gets no
        // reply.
        for (const auto& socket : std::as_const(held_)) {
            if (socket) respond(socket);
        }
        held_.clear();
    }
    void dropConnections(bool drop) { drop_ = drop; }

    QStringList requests;

private:
    // Bytes collect per socket until the blank line ending the headers; any body is ignored. From
    // "GET /files/aggir/majtavelorpro.txt HTTP/1.1" the record is "GET
    // /files/aggir/majtavelorpro.txt"; value() gives empty text for a missing part.
    void read(QTcpSocket* socket)
    {
        QByteArray& buffer = buffers_[socket];
        buffer += socket->readAll();
        const int end = buffer.indexOf("\r\n\r\n");
        if (end < 0) return;
        const QList<QByteArray> requestLine = buffer.left(buffer.indexOf("\r\n")).split(' ');
        requests << QString::fromLatin1(requestLine.value(0) + ' ' + requestLine.value(1));
        // The buffer goes before replying so nothing stale stays keyed by a socket that may be
        // freed. Dropping is checked before holding.
        buffers_.remove(socket);
        if (drop_) {
            socket->abort();
        } else if (holding_) {
            held_ << socket;
        } else {
            respond(socket);
        }
    }

    void respond(QTcpSocket* socket)
    {
        // The reason phrase is always "Status"; Content-Length and Connection: close mark where
        // the reply ends, and disconnectFromHost closes only after the write is sent.
        QByteArray response = "HTTP/1.1 " + QByteArray::number(status_) + " Status\r\n";
        response += "Content-Type: text/plain\r\nConnection: close\r\n";
        response += "Content-Length: " + QByteArray::number(body_.size()) + "\r\n\r\n";
        response += body_;
        socket->write(response);
        socket->disconnectFromHost();
    }

    QTcpServer server_;
    QHash<QTcpSocket*, QByteArray> buffers_;
    QList<QPointer<QTcpSocket>> held_;
    int status_ = 200;
    QByteArray body_;
    bool holding_ = false;
    bool drop_ = false;
};

class UpdateCheck : public AppFixture {
protected:
    VersionServer server;
    // Members are built in declaration order, so the server is already listening when its url() is
    // read here.
    UpdateServerOverride pointAtServer{server.url()};

    // Runs the check of a started App to its end.
    void runCheck()
    {
        app->StartUpdateCheck();
        // waitFor uses its default limit of 5000 ms unless that default is changed.
        ASSERT_TRUE(waitFor([&] { return !app->updateCheckRunning(); })) << "the check never ended";
    }
};

}  // namespace

TEST(UpdateCheckVersion, ReadsTheLeadingDecimalNumber)
{
    // Reading stops at the first character that does not continue a decimal number: "2.4.1" gives
    // 2.4, "2.10" gives 2.1, "1,5" gives 1, and a leading space or letter gives 0.
    const std::pair<QString, double> cases[] = {
        {"2.5", 2.5},
        {"2.10", 2.1},
        {"2.4.1", 2.4},
        {"2.4.2", 2.4},
        {"3\n", 3},
        {"2.5\r\n3.0\r\n", 2.5},
        {"2.5   ", 2.5},
        {"12", 12},
        {"5.", 5},
        {".5", 0.5},
        {"-1", -1},
        {"", 0},
        {"abc", 0},
        {" 2.5", 0},
        {"<html>2.5</html>", 0},
        {"404 Not Found", 404},
        {"1,5", 1},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_DOUBLE_EQ(CheckVersionCL::leadingNumber(text), expected) << text.toStdString();
}

TEST_F(UpdateCheck, ANewerVersionAsksOnceAndOuiOpensTheDownloadPage)
{
    ASSERT_TRUE(startApp());
    server.answer(200, "1.1\n");
    ui->answer("Oui");
    runCheck();

    EXPECT_EQ(server.requests, QStringList{"GET /files/aggir/majtavelorpro.txt"});
    ASSERT_EQ(ui->questions.size(), 1);
    const platform::Question& q = ui->questions.first();
    EXPECT_EQ(q.icon, platform::Icon::Caution);
    EXPECT_EQ(q.message,
              "Une version plus récente de TavelorPro est disponible sur le site www.tavelorpro.example. "
              "Voulez-vous aller la télécharger maintenant ?");
    EXPECT_EQ(q.explanation,
              "Cette vérification sera à nouveau faite au prochain lancement de l'application.");
    EXPECT_EQ(q.actionCaption, "Oui");
    EXPECT_EQ(q.alternateCaption, "Non");
    EXPECT_EQ(q.defaultCaption, "Oui");
    EXPECT_TRUE(q.cancelCaption.isEmpty());
    EXPECT_EQ(ui->openedUrls, QStringList{"https://www.tavelorpro.example/aggir/"});
    EXPECT_TRUE(ui->messages.isEmpty());
}

TEST_F(UpdateCheck, NonOpensNothing)
{
    ASSERT_TRUE(startApp());
    server.answer(200, "7.2");
    ui->answer("Non");
    runCheck();
    EXPECT_EQ(ui->questions.size(), 1);
    EXPECT_TRUE(ui->openedUrls.isEmpty());
}

TEST_F(UpdateCheck, NoQuestionUnlessAnOkAnswerHoldsAHigherNumber)
{
    ASSERT_TRUE(startApp());
    // The running version is 1.0.
    const struct {
        int status;
        QByteArray body;
        bool asks;
    } cases[] = {
        {200, "1.0", false},
        {200, "1.0\n", false},
        {200, "0.9", false},
        {200, "1.0.5", false},
        {200, "", false},
        {200, "<html><body>1.5</body></html>", false},
        {200, "1.01", true},
        {200, "1.5\nnotes de version\n", true},
        // An error page offers no download, even when its text begins with a number.
        {404, "2.0", false},
        {500, "503 Service Unavailable", false},
        {301, "9.9", false},
    };
    // One app serves every case, so the questions are cleared and the reply reset before each
    // check.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + " " + c.body.toStdString());
        ui->questions.clear();
        server.answer(c.status, c.body);
        if (c.asks) ui->answer("Non");
        runCheck();
        EXPECT_EQ(ui->questions.size(), c.asks ? 1 : 0);
        EXPECT_TRUE(ui->messages.isEmpty());
        EXPECT_TRUE(ui->openedUrls.isEmpty());
    }
}

TEST_F(UpdateCheck, AFailedRequestShowsNothing)
{
    ASSERT_TRUE(startApp());
    // Refused connection.
    {
        UpdateServerOverride refused(closedLocalServer());
        runCheck();
    }
    // A connection closed with no answer.
    UpdateServerOverride back(server.url());
    server.dropConnections(true);
    runCheck();
    EXPECT_FALSE(server.requests.isEmpty());  // the client may try twice
    EXPECT_TRUE(ui->questions.isEmpty());
    EXPECT_TRUE(ui->messages.isEmpty());
}

TEST_F(UpdateCheck, StartUpSendsTheRequestOnlyWhenTheSettingIsOui)
{
    // The reply is set before start-up, since the setting "oui" sends the request during startApp.
    server.answer(200, "3.0");
    ASSERT_TRUE(startApp("recherchemaj;non\n"));
    EXPECT_FALSE(app->updateCheckRunning());
    EXPECT_EQ(app->updateChecksStarted(), 0);
    freshApp();
    ASSERT_TRUE(startApp("recherchemaj;oui\n"));
    // Start-up does not wait for the answer.
    EXPECT_TRUE(app->updateCheckRunning());
    EXPECT_TRUE(ui->questions.isEmpty());
    // The answer is queued while the check is still running, before the question is asked.
    ui->answer("Oui");
    ASSERT_TRUE(waitFor([&] { return !app->updateCheckRunning(); }));
    EXPECT_EQ(server.requests.size(), 1) << "one request, from the start with oui";
    EXPECT_EQ(ui->questions.size(), 1);
    EXPECT_EQ(ui->openedUrls.size(), 1);
}

TEST_F(UpdateCheck, AnAnswerThatComesAfterItsAppIsGoneIsIgnored)
{
    server.answer(200, "3.0");
    server.hold();
    ASSERT_TRUE(startApp("recherchemaj;oui\n"));
    ASSERT_TRUE(waitFor([&] { return server.requests.size() == 1; }));
    // The app is replaced while its request is held, so the reply released next reaches a client
    // whose app is gone.
    freshApp();
    server.release();
    // A condition that never holds just runs the event loop for 300 ms, giving a late reply time
    // to arrive.
    waitFor([] { return false; }, 300);
    EXPECT_TRUE(ui->questions.isEmpty());
}
