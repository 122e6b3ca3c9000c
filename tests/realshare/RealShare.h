#pragma once

#include <QString>

// The share this program runs on, as the guest mounted it (guest-init.sh): the folder it works in,
// the same folder mounted as another machine would (NFSv4's by another client, from a network
// namespace of its own; NFSv3's and SMB's by another address, with their own cache and connection),
// and the server's own folder where a process on the server reaches it (NFS only).
struct RealShare {
    QString name;  // empty outside the guest
    QString mine;
    QString other;
    QString server;

    static const RealShare& current();
};

// Says that a row of a case's table is done, and what it found: the runners count it as a step of the
// run (progress.sh), so that a case whose rows take minutes each is never ended while it goes on.
// Written out at once: the log is a file, where the output waits in a buffer until the case ends.
void rowDone(const QString& what);
