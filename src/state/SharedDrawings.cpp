#include "state/SharedDrawings.h"

#include "state/FileAccess.h"
#include "state/SystemSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QtDebug>

#ifdef Q_OS_LINUX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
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

#ifdef Q_OS_LINUX
// What the child found.
enum ChildStatus { Listed, Missing, NotAFolder, Unreadable };

// The child's work, in memory it shares with the program (it runs in the program's memory).
struct ChildListing {
    const char *folder;
    char *names; // each name ended by a NUL
    size_t capacity;
    size_t used = 0;
    ChildStatus status = Unreadable;
};

struct LinuxDirent64 {
    ino64_t d_ino;
    off64_t d_off;
    unsigned short d_reclen;
    unsigned char d_type;
    char d_name[1];
};

// Runs in the child on a stack of its own: system calls only, no allocation, no lock. Keeps
// each name that is not hidden and is, after following links, a regular file or a folder.
int listInChild(void *argument)
{
    auto *job = static_cast<ChildListing *>(argument);
    // Nothing of the program's stays open in it: not its window's connection, not its locks.
    ::syscall(SYS_close_range, 0U, ~0U, 0U);
    struct stat st {};
    if (::stat(job->folder, &st) != 0) {
        job->status = errno == ENOENT || errno == ELOOP || errno == ENOTDIR ? Missing : Unreadable;
        ::_exit(0);
    }
    if (!S_ISDIR(st.st_mode)) {
        job->status = NotAFolder;
        ::_exit(0);
    }
    const int dir = ::open(job->folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        ::_exit(0);
    alignas(LinuxDirent64) char buffer[8192];
    for (;;) {
        const long got = ::syscall(SYS_getdents64, dir, buffer, sizeof buffer);
        if (got < 0)
            ::_exit(0);
        if (got == 0)
            break;
        for (long at = 0; at < got;) {
            const auto *entry = reinterpret_cast<const LinuxDirent64 *>(buffer + at);
            at += entry->d_reclen;
            const size_t length = std::strlen(entry->d_name);
            if (entry->d_name[0] == '.' || job->used + length + 1 > job->capacity)
                continue;
            if (::fstatat(dir, entry->d_name, &st, 0) != 0 || !(S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)))
                continue;
            std::memcpy(job->names + job->used, entry->d_name, length + 1);
            job->used += length + 1;
        }
    }
    job->status = Listed;
    ::_exit(0);
}
#endif

// A hung network share can hold whoever reads it in the kernel for ever, past every signal
// (FUSE does). A thread held so would keep the whole program, its window and its running-copy
// lock alive after the exit. On Linux the folder is read by a child process sharing the
// program's memory (made as cheaply as a thread) but none of its files: if it hangs, only it
// is left behind, and the thread waiting for it ends with the program.
class RealSharedFolderReader final : public SharedFolderReader {
public:
    std::optional<QStringList> list(const QString &folder, QString *problem) override
    {
#ifdef Q_OS_LINUX
        constexpr size_t StackBytes = 256 * 1024;
        constexpr size_t NamesBytes = 8 * 1024 * 1024; // touched only as far as used
        const QByteArray native = nativeFileName(folder);
        void *stack = ::mmap(nullptr, StackBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
        void *names = ::mmap(nullptr, NamesBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (stack == MAP_FAILED || names == MAP_FAILED) {
            if (stack != MAP_FAILED)
                ::munmap(stack, StackBytes);
            if (names != MAP_FAILED)
                ::munmap(names, NamesBytes);
            *problem = QStringLiteral("no memory to read it");
            return std::nullopt;
        }
        ChildListing job{native.constData(), static_cast<char *>(names), NamesBytes};
        // Returns once the child has ended; while it hangs, so does this thread, holding the
        // memory the child uses.
        const pid_t child = ::clone(listInChild, static_cast<char *>(stack) + StackBytes,
                                    CLONE_VM | CLONE_VFORK | SIGCHLD, &job);
        if (child > 0) {
            int status = 0;
            while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
        }
        QStringList list;
        for (const QByteArray &name : QByteArray::fromRawData(job.names, qsizetype(job.used)).split('\0'))
            if (!name.isEmpty())
                list << fileNameFromNative(name);
        ::munmap(stack, StackBytes);
        ::munmap(names, NamesBytes);
        if (child <= 0 || job.status != Listed) {
            *problem = child <= 0 ? QStringLiteral("no process to read it")
                : job.status == Missing ? QStringLiteral("missing")
                : job.status == NotAFolder ? QStringLiteral("not a folder")
                                           : QStringLiteral("cannot be listed");
            return std::nullopt;
        }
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
