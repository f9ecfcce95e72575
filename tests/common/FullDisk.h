#pragma once
// Real write failures for the saving tests, with no fake file system: a file-size limit on this
// process (writes past it fail with EFBIG, as they fail with ENOSPC on a full disk), and, for
// root on Linux, a tiny tmpfs filled to the last byte.

#include <QDir>
#include <QFile>
#include <QString>

#ifdef Q_OS_LINUX
#include <csignal>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

// Until it goes, no file of this process grows past bytes. Undo it before checking results,
// so a test log written to a file is not cut.
class FileSizeLimit {
public:
    explicit FileSizeLimit(long bytes)
    {
#ifdef Q_OS_LINUX
        m_active = getrlimit(RLIMIT_FSIZE, &m_old) == 0;
        if (!m_active)
            return;
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN); // EFBIG instead of the signal's end of the process
        rlimit limit = m_old;
        limit.rlim_cur = rlim_t(bytes);
        m_active = setrlimit(RLIMIT_FSIZE, &limit) == 0;
#else
        (void)bytes;
#endif
    }
    ~FileSizeLimit() { release(); }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    bool active() const { return m_active; }
    void release()
    {
#ifdef Q_OS_LINUX
        if (!m_active)
            return;
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
        m_active = false;
#endif
    }

private:
    bool m_active = false;
#ifdef Q_OS_LINUX
    rlimit m_old{};
    void (*m_oldHandler)(int) = SIG_DFL;
#endif
};

// A 64 KB tmpfs mounted on folder (made when missing) with the sub-folder "Tingolo" in it,
// then filled; unmounted when it goes. mounted() is false for other users and systems.
class FullFileSystem {
public:
    explicit FullFileSystem(const QString &folder) : m_folder(folder)
    {
#ifdef Q_OS_LINUX
        if (geteuid() != 0 || !QDir().mkpath(folder))
            return;
        const QByteArray path = QFile::encodeName(folder);
        m_mounted = ::mount("tmpfs", path.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k") == 0;
        if (!m_mounted || !QDir().mkpath(QDir(folder).filePath(QStringLiteral("Tingolo"))))
            return;
        const int fd = ::open(QFile::encodeName(QDir(folder).filePath(QStringLiteral("riempitivo"))).constData(),
                              O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0)
            return;
        const QByteArray block(4096, 'x');
        while (::write(fd, block.constData(), size_t(block.size())) > 0) {
        }
        const QByteArray byte(1, 'x');
        while (::write(fd, byte.constData(), 1) > 0) {
        }
        ::close(fd);
#endif
    }
    ~FullFileSystem()
    {
#ifdef Q_OS_LINUX
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
#endif
    }
    FullFileSystem(const FullFileSystem &) = delete;
    FullFileSystem &operator=(const FullFileSystem &) = delete;

    bool mounted() const { return m_mounted; }

private:
    QString m_folder;
    bool m_mounted = false;
};
