#include "state/SharedDrawings.h"

#include "state/FileAccess.h"
#include "state/SystemSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QtDebug>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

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

#ifdef Q_OS_UNIX
// What the child found, as its exit status.
enum ChildStatus { Listed = 0, Missing = 1, NotAFolder = 2, Unreadable = 3 };

// Runs in the forked child: system calls only (and opendir's allocation, which the C library
// makes safe after a fork), nothing that may wait on a lock another thread held at the fork. Writes each name that is, after following links, a
// regular file or a folder, each ended by a NUL, to `out`.
[[noreturn]] void listInChild(const char *folder, int out)
{
    struct stat st {};
    if (::stat(folder, &st) != 0)
        ::_exit(errno == ENOENT || errno == ELOOP ? Missing : Unreadable);
    if (!S_ISDIR(st.st_mode))
        ::_exit(NotAFolder);
    DIR *dir = ::opendir(folder);
    if (!dir)
        ::_exit(Unreadable);
    char path[PATH_MAX];
    const size_t folderLength = std::strlen(folder);
    if (folderLength + 2 >= sizeof path)
        ::_exit(Unreadable);
    std::memcpy(path, folder, folderLength);
    path[folderLength] = '/';
    while (const dirent *entry = ::readdir(dir)) {
        const size_t length = std::strlen(entry->d_name);
        if (entry->d_name[0] == '.' || folderLength + 1 + length >= sizeof path)
            continue;
        std::memcpy(path + folderLength + 1, entry->d_name, length + 1);
        if (::stat(path, &st) != 0 || !(S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)))
            continue;
        for (const char *from = entry->d_name, *end = entry->d_name + length + 1; from < end;) {
            const ssize_t written = ::write(out, from, size_t(end - from));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                ::_exit(Unreadable);
            from += written;
        }
    }
    ::_exit(Listed);
}
#endif

// A hung network share can hold whoever reads it in the kernel for ever, past every signal
// (FUSE does). A thread held so would keep the whole program, its window and its running-copy
// lock alive after the exit; so the folder is read by a child process holding nothing of
// ours, which alone is left behind, and this thread waits on a pipe, which never holds an exit.
class RealSharedFolderReader final : public SharedFolderReader {
public:
    std::optional<QStringList> list(const QString &folder, QString *problem) override
    {
#ifdef Q_OS_UNIX
        const QByteArray native = nativeFileName(folder);
        int pipe[2];
        if (::pipe2(pipe, O_CLOEXEC) != 0) {
            *problem = QStringLiteral("no pipe to read it through");
            return std::nullopt;
        }
        const pid_t child = ::fork();
        if (child == 0) {
            // Nothing of the program's stays open in it: not its window's connection, not its locks.
            const int out = pipe[1];
            ::close_range(3, unsigned(out) - 1, 0);
            ::close_range(unsigned(out) + 1, ~0U, 0);
            listInChild(native.constData(), out);
        }
        ::close(pipe[1]);
        if (child < 0) {
            ::close(pipe[0]);
            *problem = QStringLiteral("no process to read it");
            return std::nullopt;
        }
        QByteArray names;
        char buffer[4096];
        for (;;) {
            const ssize_t got = ::read(pipe[0], buffer, sizeof buffer);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            names.append(buffer, got);
        }
        ::close(pipe[0]);
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        const int found = WIFEXITED(status) ? WEXITSTATUS(status) : Unreadable;
        if (found != Listed) {
            *problem = found == Missing      ? QStringLiteral("missing")
                : found == NotAFolder ? QStringLiteral("not a folder")
                                      : QStringLiteral("cannot be listed");
            return std::nullopt;
        }
        QStringList list;
        for (const QByteArray &name : names.split('\0'))
            if (!name.isEmpty())
                list << fileNameFromNative(name);
        return list;
#else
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
#endif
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
