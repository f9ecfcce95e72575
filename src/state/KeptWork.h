#pragma once
// A child's work on a drawing, kept between sittings: the colour of each region the child
// coloured, in "lavori/<drawing file>.lavoro" beside the settings files in use. The file names
// the drawing and its fingerprint (size and SHA-1), so colours are never put on a drawing
// that changed since. A text of "Key=Value" lines, ending with "Fine=<count of regions>" so
// that a file cut short is known.

#include "Catalogue.h"
#include "ColourNumber.h"
#include "Settings.h"

#include <QByteArray>
#include <QMap>
#include <QString>

#include <optional>

using RegionColours = QMap<int, ColourNumber>;

// A kept-work file larger than this is not ours.
inline constexpr qint64 MaxKeptWorkBytes = 1024 * 1024;
// Region numbers a kept-work file may name.
inline constexpr int MaxKeptRegion = 32767;

// "<size>:<sha1 in hex>" of the drawing file; nothing when it cannot be read.
std::optional<QByteArray> drawingFingerprint(const QString &drawingPath);

// <settings folder in use>/lavori
QString keptWorkFolder();
// The file keeping the work on a catalogue drawing; the user's own drawings have a folder of
// their own, as a name may be in both, and so has each shared folder (`sharedFolder`, for
// School drawings only): lavori/scuola/<16 hex digits of the folder's SHA-1>/.
QString keptWorkPath(const QString &drawingName, DrawingOrigin origin, const QString &sharedFolder = {});
// The same for catalogue entry `index`.
QString keptWorkPathOf(int index);

QByteArray keptWorkBytes(const QString &drawingName, const QByteArray &fingerprint, const RegionColours &colours);
// The colours the bytes keep for this drawing and fingerprint; nothing when the bytes are not
// a whole kept-work file for it.
std::optional<RegionColours> parseKeptWork(const QByteArray &bytes, const QString &drawingName,
                                           const QByteArray &fingerprint);

// The colours kept for the drawing at drawingPath. A kept-work file that cannot be read or
// belongs to another version of the drawing is set aside ("<name>.da-parte-<date-time>") with
// one log line, and nothing comes back. While the drawing is missing its kept work stays.
RegionColours readKeptWork(const QString &drawingPath, const QString &keptPath);
// The same for a drawing whose fingerprint is known (nothing: the drawing cannot be read).
RegionColours readKeptWork(const QString &drawingName, const std::optional<QByteArray> &fingerprint,
                           const QString &keptPath);
// Written whole or not at all; no colours remove the file (the drawing starts again).
SaveResult writeKeptWork(const QString &drawingPath, const QString &keptPath, const RegionColours &colours);
SaveResult writeKeptWork(const QString &drawingName, const QByteArray &fingerprint, const QString &keptPath,
                         const RegionColours &colours);

// Whether catalogue entry `index` has kept work.
bool hasKeptWork(int index);
// The catalogue with the drawings that have kept work first, each part in its own order.
void putKeptWorkFirst();
