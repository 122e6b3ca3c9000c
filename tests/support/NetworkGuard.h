#pragma once

#include <QString>

// Where the update check goes in this test program unless a test sets up a server of its
// own: a closed local port, so no test ever reaches the network.
QString closedLocalServer();

// Installed by every test program's main, before the tests run.
void installNetworkGuard();

// Points the update check at a server for the life of the object.
class UpdateServerOverride {
public:
    explicit UpdateServerOverride(const QString& baseUrl);
    ~UpdateServerOverride();
};
