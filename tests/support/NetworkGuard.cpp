/*
 * Before any test runs, a global gtest environment takes a local port that was just listening,
 * closes it, clears the application proxy and points the update check there, so checks get refused
 * locally. UpdateServerOverride points checks at another server for its lifetime, then back at
 * that closed port.
 */
#include "support/NetworkGuard.h"

#include <gtest/gtest.h>

#include <QNetworkProxy>
#include <QTcpServer>

#include "app/CheckVersionCL.h"

namespace {

QString& closedServer()
{
    static QString url;
    return url;
}

class NetworkGuard : public ::testing::Environment {
public:
    void SetUp() override
    {
        // A port that was free a moment ago: connections to it are refused.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        // The port is read while the probe still listens: after close() it reports none.
        closedServer() = QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort());
        probe.close();
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        CheckVersionCL::overrideServer(closedServer());
    }
};

}  // namespace

void installNetworkGuard() { ::testing::AddGlobalTestEnvironment(new NetworkGuard); }

QString closedLocalServer() { return closedServer(); }

UpdateServerOverride::UpdateServerOverride(const QString& baseUrl)
{
    CheckVersionCL::overrideServer(baseUrl);
}

// Restores the closed port, not the previous override, so nested overrides do not stack.
UpdateServerOverride::~UpdateServerOverride() { CheckVersionCL::overrideServer(closedServer()); }
