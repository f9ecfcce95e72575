#pragma once
// Drawings a school keeps in shared folders (a network share mounted at /srv/disegni, say),
// named by the technician in the system settings folder's cartelle.ini, one
// "CartelleDisegni=<absolute folder>" line per folder. Such a folder may be slow, missing or
// hung: each is listed on a thread of its own, and one that does not answer in time is left
// out of the catalogue, never waited for.

#include "state/Seam.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// How long the catalogue waits for all the shared folders together.
inline constexpr std::chrono::milliseconds SharedFolderWait{1000};
// A cartelle.ini larger than this is not the technician's.
inline constexpr qint64 MaxSharedFoldersFileBytes = 64 * 1024;

// The folders the text names, in order, each once and cleaned. Relative paths, "~" and lines
// that are not "CartelleDisegni=..." are left out, each with its reason in `refused`; no
// expansion of any kind is done.
QStringList parseSharedFolders(const QByteArray &text, QStringList *refused = nullptr);

// The folders of the system's cartelle.ini (none without the file); refused lines are logged
// once per run.
QStringList sharedDrawingFolders();

// Reads a shared folder: may block for ever on a hung network share. It runs on its own
// threads, so a test's replacement must outlive every read it started.
class SharedFolderReader {
public:
    virtual ~SharedFolderReader() = default;
    // The names listFolder gives, or nothing and the reason when it is not a folder that can
    // be listed.
    virtual std::optional<QStringList> list(const QString &folder, QString *problem) = 0;
};
using SharedFolderReaderSeam = Seam<SharedFolderReader>;
SharedFolderReader &sharedFolderReader();

struct SharedListing {
    QString folder;
    QStringList names;
};

// Reads of shared folders under way, started by startSharedFolderReads.
struct SharedReads {
    struct Read;
    std::vector<std::pair<QString, std::shared_ptr<Read>>> reads;
};

// Starts reading every folder at once, each on a thread of its own, so the reads go on while
// the caller does other work. A folder whose read is still running from an earlier call is
// not read again (and left out).
SharedReads startSharedFolderReads(const QStringList &folders);
// The folders that answered within `wait` from now, in the order given; one that does not
// answer is logged once and named in the helper's notice.
std::vector<SharedListing> collectSharedFolderReads(const SharedReads &reads, std::chrono::milliseconds wait);
// Not waited for (no room left for their drawings): a read still running is not started again
// later, and nothing is logged.
void dropSharedFolderReads(const SharedReads &reads);
// Both at once.
std::vector<SharedListing> listSharedFolders(const QStringList &folders, std::chrono::milliseconds wait);

// The message for the helper about shared folders that did not answer since the last call;
// empty when none.
QString takeSharedFoldersNotice();
