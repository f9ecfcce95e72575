/*
 * Maps file-system names to QStrings without loss and reads files defensively. fileNameFromNative
 * and nativeFileName are inverses, with bytes that are not UTF-8 held as U+DC80..U+DCFF;
 * listFolder and readRegularFile use them to pass names to the POSIX calls on Unix. Other
 * platforms go through Qt's own listing and file access.
 */
#include "FileAccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {
constexpr char16_t CarriedByte = 0xDC00;

bool isCarriedByte(QChar c) { return c.unicode() >= CarriedByte + 0x80 && c.unicode() <= CarriedByte + 0xFF; }

void setProblem(QString *problem, const QString &text)
{
    if (problem)
        *problem = text;
}
} // namespace

QString fileNameFromNative(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8(bytes);
    // One invalid byte anywhere makes the whole name go byte by byte: Latin-1 "café" (63 61 66 E9)
    // becomes "caf" plus U+DCE9, and valid multibyte sequences in such a name are carried as bytes
    // too.
    if (!utf8.hasError())
        return decoded;
    QString carried;
    carried.reserve(bytes.size());
    for (const char b : bytes) {
        const auto u = uchar(b);
        carried.append(u < 0x80 ? QChar(u) : QChar(char16_t(CarriedByte + u)));
    }
    return carried;
}

QByteArray nativeFileName(const QString &name)
{
    QByteArray out;
    qsizetype from = 0;
    // Runs up to i == size so the last stretch of ordinary characters is flushed; each carried
    // character ends a stretch and is written back as its single byte.
    for (qsizetype i = 0; i <= name.size(); ++i) {
        if (i < name.size() && !isCarriedByte(name[i]))
            continue;
        out += QStringView(name).mid(from, i - from).toUtf8();
        if (i < name.size())
            out += char(name[i].unicode() - CarriedByte);
        from = i + 1;
    }
    return out;
}

QString displayFileName(const QString &name)
{
    QString shown = name;
    for (QChar &c : shown)
        if (isCarriedByte(c))
            c = QChar(char16_t(c.unicode() - CarriedByte));
    return shown;
}

QStringList listFolder(const QString &folder)
{
    QStringList names;
#ifdef Q_OS_UNIX
    // Qt's own listing leaves out names that are not UTF-8: read the folder's bytes directly.
    const QByteArray native = nativeFileName(folder);
    DIR *dir = ::opendir(native.constData());
    if (!dir)
        return names;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        // This also drops . and .. entries.
        if (name.startsWith('.'))
            continue;
        struct stat st {};
        // stat follows links, so a broken link fails here and is left out; the order is whatever
        // readdir gives.
        if (::stat((native + '/' + name).constData(), &st) != 0)
            continue;
        if (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))
            names << fileNameFromNative(name);
    }
    ::closedir(dir);
#else
    // Hidden entries are not in the filter, so they are left out as on Unix.
    names = QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort);
#endif
    return names;
}

std::optional<QByteArray> readRegularFile(const QString &path, qint64 limit, QString *problem)
{
    QFile file;
#ifdef Q_OS_UNIX
    // Non-blocking, so that a FIFO cannot hold the open; the type is checked on what was opened.
    const int fd = ::open(nativeFileName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        setProblem(problem, QStringLiteral("cannot open the file"));
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        setProblem(problem, QStringLiteral("not a regular file"));
        return std::nullopt;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        setProblem(problem, QStringLiteral("cannot open the file"));
        return std::nullopt;
    }
#else
    if (!QFileInfo(path).isFile()) {
        setProblem(problem, QStringLiteral("not a regular file"));
        return std::nullopt;
    }
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setProblem(problem, QStringLiteral("cannot open the file"));
        return std::nullopt;
    }
#endif
    // The size said may change under us: read in pieces and never past the limit.
    QByteArray data;
    data.reserve(qMin(file.size(), limit) + 1);
    char piece[64 * 1024];
    for (;;) {
        const qint64 n = file.read(piece, sizeof piece);
        if (n < 0) {
            setProblem(problem, QStringLiteral("cannot read the file"));
            return std::nullopt;
        }
        if (n == 0)
            return data;
        data.append(piece, n);
        // Checked after each 64 KiB piece, so at most the limit plus one piece is held; exactly
        // `limit` bytes is accepted, and a 32 MiB limit reports 32 MB.
        if (data.size() > limit) {
            setProblem(problem, QStringLiteral("file larger than %1 MB").arg(limit >> 20));
            return std::nullopt;
        }
    }
}
