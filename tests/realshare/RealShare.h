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
