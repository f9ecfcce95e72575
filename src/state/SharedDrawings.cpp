#include "state/SharedDrawings.h"

#include "state/FileAccess.h"
#include "state/SystemSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QtDebug>

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

// One read of one folder, shared by the catalogue and the thread doing it: a thread stuck in
// a hung share keeps it alive after the catalogue gave up, and the program may end under it.
struct SharedReads::Read {
    std::mutex mutex;
    std::condition_variable answered;
    bool done = false;
    std::optional<QStringList> names;
    QString problem;
};

namespace {

const QByteArray Key = "CartelleDisegni=";

// Each problem once per run: the catalogue is listed again after every profile change.
void logOnce(const QString &line)
{
    static QSet<QString> said;
    if (said.contains(line))
        return;
    said.insert(line);
    qWarning().noquote() << line;
}

class RealSharedFolderReader final : public SharedFolderReader {
public:
    std::optional<QStringList> list(const QString &folder, QString *problem) override
    {
        const QFileInfo info(folder);
        if (!info.exists()) {
            *problem = QStringLiteral("missing");
            return std::nullopt;
        }
        if (!info.isDir()) {
            *problem = QStringLiteral("not a folder");
            return std::nullopt;
        }
        return listFolder(folder);
    }
};

using Read = SharedReads::Read;

std::map<QString, std::shared_ptr<Read>> &readsStillRunning()
{
    static auto *reads = new std::map<QString, std::shared_ptr<Read>>;
    return *reads;
}

QStringList &unansweredFolders()
{
    static auto *folders = new QStringList;
    return *folders;
}

std::shared_ptr<Read> startRead(const QString &folder)
{
    auto read = std::make_shared<Read>();
    SharedFolderReader &reader = sharedFolderReader();
    std::thread([read, folder, &reader] {
        QString problem;
        std::optional<QStringList> names = reader.list(folder, &problem);
        const std::lock_guard lock(read->mutex);
        read->names = std::move(names);
        read->problem = problem;
        read->done = true;
        read->answered.notify_all();
    }).detach();
    return read;
}

} // namespace

QStringList parseSharedFolders(const QByteArray &text, QStringList *refused)
{
    QStringList folders;
    const auto refuse = [refused](const QString &why) {
        if (refused)
            *refused << why;
    };
    for (QByteArray line : text.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        const QByteArray trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith('#') || trimmed.startsWith(';'))
            continue;
        if (!trimmed.startsWith(Key)) {
            refuse(QStringLiteral("not a CartelleDisegni= line: ") + QString::fromUtf8(trimmed.left(200)));
            continue;
        }
        const QByteArray value = trimmed.mid(Key.size()).trimmed();
        const QString path = fileNameFromNative(value);
        if (value.isEmpty() || value.contains('\0')) {
            refuse(QStringLiteral("no folder named: ") + QString::fromUtf8(trimmed.left(200)));
        } else if (value.startsWith('~')) {
            refuse(QStringLiteral("\"~\" is not expanded, name the whole folder: ") + displayFileName(path));
        } else if (!QDir::isAbsolutePath(path)) {
            refuse(QStringLiteral("not an absolute folder: ") + displayFileName(path));
        } else if (const QString clean = QDir::cleanPath(path); !folders.contains(clean)) {
            folders << clean;
        }
    }
    return folders;
}

QStringList sharedDrawingFolders()
{
    const QString file = systemSettingsFile(QStringLiteral("cartelle.ini"));
    if (file.isEmpty())
        return {};
    QString problem;
    const auto bytes = readRegularFile(file, MaxSharedFoldersFileBytes, &problem);
    if (!bytes) {
        logOnce(QStringLiteral("Shared drawings: %1 left out (%2)").arg(file, problem));
        return {};
    }
    QStringList refused;
    const QStringList folders = parseSharedFolders(*bytes, &refused);
    for (const QString &why : std::as_const(refused))
        logOnce(QStringLiteral("Shared drawings: %1: line left out, %2").arg(file, why));
    return folders;
}

SharedFolderReader &sharedFolderReader() { return SharedFolderReaderSeam::get<RealSharedFolderReader>(); }

SharedReads startSharedFolderReads(const QStringList &folders)
{
    auto &running = readsStillRunning();
    SharedReads started;
    for (const QString &folder : folders) {
        if (const auto it = running.find(folder); it != running.end()) {
            const std::lock_guard lock(it->second->mutex);
            if (!it->second->done)
                continue; // still hung since an earlier listing: not asked again
            running.erase(it);
        }
        started.reads.emplace_back(folder, startRead(folder));
    }
    return started;
}

std::vector<SharedListing> collectSharedFolderReads(const SharedReads &started, std::chrono::milliseconds wait)
{
    const auto deadline = std::chrono::steady_clock::now() + wait;
    std::vector<SharedListing> listings;
    for (const auto &[folder, read] : started.reads) {
        std::unique_lock lock(read->mutex);
        if (!read->answered.wait_until(lock, deadline, [&read] { return read->done; })) {
            readsStillRunning().emplace(folder, read);
            logOnce(QStringLiteral("Shared drawings: %1 did not answer within %2 ms, left out")
                        .arg(displayFileName(folder))
                        .arg(wait.count()));
            if (!unansweredFolders().contains(folder))
                unansweredFolders() << folder;
            continue;
        }
        if (!read->names) {
            logOnce(QStringLiteral("Shared drawings: %1 left out (%2)").arg(displayFileName(folder), read->problem));
            continue;
        }
        listings.push_back({folder, *read->names});
    }
    return listings;
}

void dropSharedFolderReads(const SharedReads &started)
{
    for (const auto &[folder, read] : started.reads) {
        const std::lock_guard lock(read->mutex);
        if (!read->done)
            readsStillRunning().emplace(folder, read);
    }
}

std::vector<SharedListing> listSharedFolders(const QStringList &folders, std::chrono::milliseconds wait)
{
    return collectSharedFolderReads(startSharedFolderReads(folders), wait);
}

QString takeSharedFoldersNotice()
{
    QStringList &folders = unansweredFolders();
    if (folders.isEmpty())
        return {};
    QStringList shown;
    for (const QString &folder : std::as_const(folders))
        shown << displayFileName(folder);
    folders.clear();
    return (shown.size() == 1 ? QStringLiteral("La cartella dei disegni %1 non risponde: i suoi disegni non sono nell'elenco")
                              : QStringLiteral("Le cartelle dei disegni %1 non rispondono: i loro disegni non sono nell'elenco"))
        .arg(shown.join(QStringLiteral(", ")));
}
