/*
 * Turns the bare names stored in the settings into recorded-word files, and brings wav files the
 * user picks into reach of those names. Lookups look in the user's folder first, then in the
 * program's. readRecording is the one check behind both recordingProblem and adoptRecording: a
 * regular file, within MaxWavFileBytes, decodable, with at least one frame. adoptRecording keeps a
 * file that is already where its name leads, skips a copy whose contents are identical, and asks
 * before replacing a different file of the same name.
 */
#include "RecordedWords.h"

#include "WavFile.h"
#include "state/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// ":" is refused too, which rules out drive-relative forms such as "C:x.wav". "." and ".." name
// folders, not files.
bool isBareName(const QString &name)
{
    // Both separators count, since settings files move between Windows and other systems.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") && !name.contains(u'/')
        && !name.contains(u'\\') && !name.contains(u':') && !name.contains(QChar(0)) && !QDir::isAbsolutePath(name);
}

QString programRecordingsFolder() { return programFolder() + QStringLiteral("/vociregistrate"); }

// The file's bytes when it is a regular file of a size a recorded word can have.
std::optional<QByteArray> readRecording(const QString &path, QString &problem)
{
    const QFileInfo info(path);
    const QString shown = QStringLiteral("«") + info.fileName() + QStringLiteral("»");
    if (!info.isFile()) {
        problem = QStringLiteral("Il file ") + shown + QStringLiteral(" non è una registrazione: scegli un file wav.");
        return std::nullopt;
    }
    if (info.size() > MaxWavFileBytes) {
        problem = QStringLiteral("Il file ") + shown
            + QStringLiteral(" è troppo grande per una parola registrata: scegli una registrazione di pochi secondi.");
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        problem = QStringLiteral("Non riesco a leggere il file ") + shown + QStringLiteral(".");
        return std::nullopt;
    }
    // At most one byte over the cap is read, so a file that grew after the size check fails the
    // size test below without being read whole.
    QByteArray bytes = file.read(MaxWavFileBytes + 1);
    const auto sound = decodeWav(bytes);
    if (bytes.size() > MaxWavFileBytes || !sound || sound->frameCount() == 0) {
        problem = QStringLiteral("Il file ") + shown
            + QStringLiteral(" non è una registrazione wav che Tingolo sa suonare: scegli un altro file.");
        return std::nullopt;
    }
    return bytes;
}

bool sameFile(const QString &a, const QString &b)
{
    // canonicalFilePath is empty for a path that does not exist, so two missing files never count
    // as the same.
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

} // namespace

QString userRecordingsFolder()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return data.isEmpty() ? QString() : data + QStringLiteral("/Tingolo/vociregistrate");
}

QString recordedWordPath(const QString &name)
{
    if (!isBareName(name))
        return {};
    const QString user = userRecordingsFolder();
    // The program folder's path is returned even when no file is there.
    if (!user.isEmpty() && QFileInfo(user + QLatin1Char('/') + name).isFile())
        return user + QLatin1Char('/') + name;
    return programRecordingsFolder() + QLatin1Char('/') + name;
}

QString recordingProblem(const QString &path)
{
    QString problem;
    // Only the message is wanted; the bytes read are dropped.
    readRecording(path, problem);
    return problem;
}

AdoptedRecording adoptRecording(const QString &path, const std::function<bool(const QString &name)> &confirmReplace)
{
    AdoptedRecording result;
    const QString name = QFileInfo(path).fileName();
    const auto bytes = readRecording(path, result.problem);
    if (!bytes)
        return result;
    // A file picked from the place its own name would be looked up is used where it is, without a
    // copy.
    if (sameFile(path, recordedWordPath(name))) {
        result.name = name; // already where its name leads
        return result;
    }
    const QString folder = userRecordingsFolder();
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        result.problem = QStringLiteral("Non riesco a creare la cartella delle registrazioni ") + folder + QStringLiteral(".");
        return result;
    }
    const QString target = folder + QLatin1Char('/') + name;
    if (QFileInfo::exists(target)) {
        QFile existing(target);
        // When the existing file cannot be opened, it counts as different, so the user is asked.
        const bool identical = existing.open(QIODevice::ReadOnly) && existing.read(MaxWavFileBytes + 1) == *bytes;
        if (identical) {
            result.name = name;
            return result;
        }
        // A declined replacement returns both an empty name and an empty problem, so nothing
        // changes.
        if (!confirmReplace(name))
            return result;
    }
    // Writing through QSaveFile means the existing file is replaced only by a complete copy.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly) || out.write(*bytes) != bytes->size() || !out.commit()) {
        result.problem = QStringLiteral("Non riesco a copiare la registrazione in ") + folder + QStringLiteral(".");
        return result;
    }
    result.name = name;
    return result;
}
