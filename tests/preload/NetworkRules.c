// Gives one folder the rules Linux applies to files on a network share, for the tests. Loaded into
// the real program (LD_PRELOAD) or linked into a test program, it stands between the program, the
// libraries it uses and the C library, for the files under that folder only. What a guest system
// with real shares shows too is left to it; this shows what such a guest cannot run fast enough,
// and what was seen there (tests/realshare proves the SMB close on the real mounts):
//   nfs: statfs says NFS; locks reach the server as they reach the local disk.
//   smb: as a share mounted with its default options, byte-range locks passed to the server:
//        - a range locked through one descriptor refuses reads through any other descriptor, and
//          writes too, of the process that holds it as of another;
//        - a lock cannot be turned from shared to exclusive: a write lock over a range its owner
//          holds shared is refused (EACCES, as the server's "lock not granted");
//        - closing a descriptor of a file opened with the very flags of another one of the process on
//          it (both are one handle at the server) drops at the server the locks the process took
//          through that other one, its open file description's locks too: other processes are let
//          in. A descriptor opened with other flags (for reading only, say) closes without a word
//          on the locks: 40 s and more after it closed, the server still held them;
//        statfs says SMB2.
//   smb-nobrl: as a share mounted with nobrl, locks kept by the client: statfs says SMB2.
//   smb-fuse: the locks of smb, through a client in user space: statfs says FUSE.
// Configured by TAVELOR_TEST_NETWORK_RULES and TAVELOR_TEST_NETWORK_FOLDER when loaded, or by
// tavelor_network_rules() in a test program.
//
// What still needs it (tests/network), and not the guest: the whole program with its windows, which
// takes 40 to 90 s to show one there (a second copy as a process of its own, by another name of the
// file too); a save killed halfway and the database another program left in its write-ahead log, on
// every kind of share side by side with the local disk; SQLite's own locks given up where SMB would
// refuse them, and the program's own writes and looks at its files (a hard link of the database)
// that must close no descriptor of it: cases of the ordinary suite, run at every build within its
// time, where the guest runs a few seconds' worth of them each on its slow system calls.
#define _GNU_SOURCE
#include "NetworkRules.h"

#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

enum { RULES_NONE, RULES_NFS, RULES_SMB, RULES_SMB_NOBRL, RULES_SMB_FUSE };

static volatile int rules = RULES_NONE;
static char folder[PATH_MAX];
static size_t folderLength;

// --- The C library's own functions -----------------------------------------------------------

static int (*realFcntl)(int, int, ...);
static int (*realFcntl64)(int, int, ...);
static ssize_t (*realRead)(int, void*, size_t);
static ssize_t (*realWrite)(int, const void*, size_t);
static ssize_t (*realPread)(int, void*, size_t, off_t);
static ssize_t (*realPread64)(int, void*, size_t, off64_t);
static ssize_t (*realPwrite)(int, const void*, size_t, off_t);
static ssize_t (*realPwrite64)(int, const void*, size_t, off64_t);
static int (*realClose)(int);
static int (*realStatfs)(const char*, struct statfs*);
static int (*realFstatfs)(int, struct statfs*);
static int (*realStatfs64)(const char*, struct statfs64*);
static int (*realFstatfs64)(int, struct statfs64*);

static pthread_once_t found = PTHREAD_ONCE_INIT;

// Byte-range locks passed to an SMB server, whichever client passes them.
static int smbLocks(void) { return rules == RULES_SMB || rules == RULES_SMB_FUSE; }

static void findReal(void)
{
    realFcntl = dlsym(RTLD_NEXT, "fcntl");
    realFcntl64 = dlsym(RTLD_NEXT, "fcntl64");
    if (!realFcntl64) realFcntl64 = realFcntl;
    realRead = dlsym(RTLD_NEXT, "read");
    realWrite = dlsym(RTLD_NEXT, "write");
    realPread = dlsym(RTLD_NEXT, "pread");
    realPread64 = dlsym(RTLD_NEXT, "pread64");
    realPwrite = dlsym(RTLD_NEXT, "pwrite");
    realPwrite64 = dlsym(RTLD_NEXT, "pwrite64");
    realClose = dlsym(RTLD_NEXT, "close");
    realStatfs = dlsym(RTLD_NEXT, "statfs");
    realFstatfs = dlsym(RTLD_NEXT, "fstatfs");
    realStatfs64 = dlsym(RTLD_NEXT, "statfs64");
    realFstatfs64 = dlsym(RTLD_NEXT, "fstatfs64");
}

static void real(void) { pthread_once(&found, findReal); }

// --- Which files the rules are for ------------------------------------------------------------

static int underFolder(const char* path)
{
    return folderLength > 0 && strncmp(path, folder, folderLength) == 0 &&
           (path[folderLength] == '/' || path[folderLength] == '\0');
}

static int descriptorUnderFolder(int fd)
{
    char link[64];
    char path[PATH_MAX];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = readlink(link, path, sizeof path - 1);
    if (length <= 0) return 0;
    path[length] = '\0';
    return underFolder(path);
}

static int pathUnderFolder(const char* path)
{
    char resolved[PATH_MAX];
    return realpath(path, resolved) && underFolder(resolved);
}

void tavelor_network_rules(const char* which, const char* path)
{
    real();
    rules = RULES_NONE;
    folderLength = 0;
    if (!which || !path || !realpath(path, folder)) return;
    folderLength = strlen(folder);
    if (strcmp(which, "nfs") == 0) rules = RULES_NFS;
    if (strcmp(which, "smb") == 0) rules = RULES_SMB;
    if (strcmp(which, "smb-nobrl") == 0) rules = RULES_SMB_NOBRL;
    if (strcmp(which, "smb-fuse") == 0) rules = RULES_SMB_FUSE;
}

__attribute__((constructor)) static void configureFromEnvironment(void)
{
    const char* which = getenv("TAVELOR_TEST_NETWORK_RULES");
    if (which) tavelor_network_rules(which, getenv("TAVELOR_TEST_NETWORK_FOLDER"));
}

// --- SMB: the ranges locked, and the reads and writes they refuse -----------------------------

enum { KIND_POSIX, KIND_OFD };

struct Range {
    int used;
    dev_t device;
    ino_t inode;
    int fd;
    int kind;
    int exclusive;
    off64_t first;
    off64_t last;  // included
};

#define RANGES 256
static struct Range ranges[RANGES];
static pthread_mutex_t rangesLock = PTHREAD_MUTEX_INITIALIZER;
static volatile int anyRange;

static int identify(int fd, dev_t* device, ino_t* inode)
{
    struct stat status;
    if (fstat(fd, &status) != 0) return 0;
    *device = status.st_dev;
    *inode = status.st_ino;
    return 1;
}

static void forget(dev_t device, ino_t inode, int fd, int kind, off64_t first, off64_t last)
{
    for (int i = 0; i < RANGES; ++i) {
        struct Range* r = &ranges[i];
        if (!r->used || r->device != device || r->inode != inode || r->kind != kind) continue;
        // The process's POSIX locks are its own whatever the descriptor; the others belong to theirs.
        if (kind != KIND_POSIX && r->fd != fd) continue;
        if (r->last < first || r->first > last) continue;
        r->used = 0;
    }
}

static void note(int fd, int kind, int type, off64_t first, off64_t last)
{
    dev_t device;
    ino_t inode;
    if (!identify(fd, &device, &inode)) return;
    pthread_mutex_lock(&rangesLock);
    forget(device, inode, fd, kind, first, last);
    if (type != F_UNLCK) {
        for (int i = 0; i < RANGES; ++i) {
            if (ranges[i].used) continue;
            ranges[i] = (struct Range){1, device, inode, fd, kind, type == F_WRLCK, first, last};
            anyRange = 1;
            break;
        }
    }
    pthread_mutex_unlock(&rangesLock);
}

// Whether an owner's shared lock lies over the range: the server would not make it exclusive.
static int heldShared(dev_t device, ino_t inode, int fd, int kind, off64_t first, off64_t last)
{
    int found = 0;
    pthread_mutex_lock(&rangesLock);
    for (int i = 0; i < RANGES && !found; ++i) {
        const struct Range* r = &ranges[i];
        if (!r->used || r->device != device || r->inode != inode || r->kind != kind || r->exclusive) continue;
        if (kind != KIND_POSIX && r->fd != fd) continue;
        found = r->last >= first && r->first <= last;
    }
    pthread_mutex_unlock(&rangesLock);
    return found;
}

// A descriptor that reads and writes nothing (O_PATH) is no open of the file for the server. The SMB
// client gives a descriptor opened with the very flags of one already open on the file (the system
// keeps no O_CREAT, O_EXCL, O_TRUNC, O_NOCTTY nor O_CLOEXEC among them) that one's handle at the
// server, and its close unlocks there what the process locked through the handle.
static void dropAtClose(int fd)
{
    if (!anyRange) return;
    const int flags = realFcntl(fd, F_GETFL);
    if (flags < 0 || (flags & O_PATH)) return;
    dev_t device;
    ino_t inode;
    if (!identify(fd, &device, &inode)) return;
    pthread_mutex_lock(&rangesLock);
    for (int i = 0; i < RANGES; ++i) {
        struct Range* r = &ranges[i];
        if (!r->used || r->device != device || r->inode != inode) continue;
        // The system drops the POSIX ones itself, and the descriptor's own.
        if (r->kind == KIND_OFD && r->fd != fd) {
            if (realFcntl(r->fd, F_GETFL) != flags) continue;
            struct flock gone = {.l_type = F_UNLCK, .l_whence = SEEK_SET, .l_start = r->first};
            gone.l_len = r->last == INT64_MAX ? 0 : r->last - r->first + 1;
            realFcntl(r->fd, F_OFD_SETLK, &gone);
        }
        r->used = 0;
    }
    pthread_mutex_unlock(&rangesLock);
}

// Whether a read or a write of `length` bytes at `offset` through `fd` meets a range locked through
// another descriptor; errno is then what SMB answers.
static int refused(int fd, off64_t offset, size_t length, int writing)
{
    if (!smbLocks() || !anyRange || length == 0) return 0;
    dev_t device;
    ino_t inode;
    if (!identify(fd, &device, &inode)) return 0;
    if (offset < 0) offset = lseek(fd, 0, SEEK_CUR);
    if (offset < 0) return 0;
    const off64_t last = offset + (off64_t)length - 1;
    int found = 0;
    pthread_mutex_lock(&rangesLock);
    for (int i = 0; i < RANGES && !found; ++i) {
        const struct Range* r = &ranges[i];
        if (!r->used || r->device != device || r->inode != inode || r->fd == fd) continue;
        if (r->last < offset || r->first > last) continue;
        found = r->exclusive || writing;
    }
    pthread_mutex_unlock(&rangesLock);
    if (found) errno = EACCES;
    return found;
}

// --- What the program calls --------------------------------------------------------------------

static int isLockCommand(int command)
{
    return command == F_SETLK || command == F_SETLKW || command == F_OFD_SETLK || command == F_OFD_SETLKW;
}

static int lockCall(int (*call)(int, int, ...), int fd, int command, void* argument)
{
    if (!smbLocks() || !isLockCommand(command) || !descriptorUnderFolder(fd))
        return call(fd, command, argument);
    const struct flock* lock = argument;
    off64_t first = lock->l_start;
    off64_t last = lock->l_len == 0 ? INT64_MAX : lock->l_start + lock->l_len - 1;
    // The program's locks are all from the start of the file; any other is taken as the whole file.
    if (lock->l_whence != SEEK_SET) {
        first = 0;
        last = INT64_MAX;
    }
    const int kind = (command == F_OFD_SETLK || command == F_OFD_SETLKW) ? KIND_OFD : KIND_POSIX;
    dev_t device;
    ino_t inode;
    if (lock->l_type == F_WRLCK && identify(fd, &device, &inode) &&
        heldShared(device, inode, fd, kind, first, last)) {
        errno = EACCES;
        return -1;
    }
    const int rc = call(fd, command, argument);
    if (rc == 0) note(fd, kind, lock->l_type, first, last);
    return rc;
}

int fcntl(int fd, int command, ...)
{
    real();
    va_list arguments;
    va_start(arguments, command);
    void* argument = va_arg(arguments, void*);
    va_end(arguments);
    return lockCall(realFcntl, fd, command, argument);
}

int fcntl64(int fd, int command, ...)
{
    real();
    va_list arguments;
    va_start(arguments, command);
    void* argument = va_arg(arguments, void*);
    va_end(arguments);
    return lockCall(realFcntl64, fd, command, argument);
}

ssize_t read(int fd, void* buffer, size_t length)
{
    real();
    if (refused(fd, -1, length, 0)) return -1;
    return realRead(fd, buffer, length);
}

ssize_t write(int fd, const void* buffer, size_t length)
{
    real();
    if (refused(fd, -1, length, 1)) return -1;
    return realWrite(fd, buffer, length);
}

ssize_t pread(int fd, void* buffer, size_t length, off_t offset)
{
    real();
    if (refused(fd, offset, length, 0)) return -1;
    return realPread(fd, buffer, length, offset);
}

ssize_t pread64(int fd, void* buffer, size_t length, off64_t offset)
{
    real();
    if (refused(fd, offset, length, 0)) return -1;
    return realPread64(fd, buffer, length, offset);
}

ssize_t pwrite(int fd, const void* buffer, size_t length, off_t offset)
{
    real();
    if (refused(fd, offset, length, 1)) return -1;
    return realPwrite(fd, buffer, length, offset);
}

ssize_t pwrite64(int fd, const void* buffer, size_t length, off64_t offset)
{
    real();
    if (refused(fd, offset, length, 1)) return -1;
    return realPwrite64(fd, buffer, length, offset);
}

int close(int fd)
{
    real();
    if (smbLocks()) dropAtClose(fd);
    return realClose(fd);
}

static long networkType(void)
{
    if (rules == RULES_NFS) return 0x6969;
    return rules == RULES_SMB_FUSE ? 0x65735546 : (long)0xFE534D42;
}

int statfs(const char* path, struct statfs* buffer)
{
    real();
    const int rc = realStatfs(path, buffer);
    if (rc == 0 && rules != RULES_NONE && pathUnderFolder(path)) buffer->f_type = networkType();
    return rc;
}

int fstatfs(int fd, struct statfs* buffer)
{
    real();
    const int rc = realFstatfs(fd, buffer);
    if (rc == 0 && rules != RULES_NONE && descriptorUnderFolder(fd)) buffer->f_type = networkType();
    return rc;
}

int statfs64(const char* path, struct statfs64* buffer)
{
    real();
    const int rc = realStatfs64(path, buffer);
    if (rc == 0 && rules != RULES_NONE && pathUnderFolder(path)) buffer->f_type = networkType();
    return rc;
}

int fstatfs64(int fd, struct statfs64* buffer)
{
    real();
    const int rc = realFstatfs64(fd, buffer);
    if (rc == 0 && rules != RULES_NONE && descriptorUnderFolder(fd)) buffer->f_type = networkType();
    return rc;
}
