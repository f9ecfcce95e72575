#pragma once
// What the colouring-screen benchmarks stand on: a program folder in a temporary folder
// holding one fixture drawing, chosen as from the chooser, with speech and sounds faked.

#include "Fakes.h"
#include "state/Catalogue.h"
#include "state/ProgramFolder.h"
#include "app/Screens.h"
#include "state/Seam.h"
#include "state/Settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

struct ColouringProgram {
    QTemporaryDir dir;
    FakeSpeechEngine speech;
    FakeSoundPlayer sounds;
    Seam<SpeechEngine>::Replacement speechSeam{speech};
    Seam<SoundPlayer>::Replacement soundsSeam{sounds};
    explicit ColouringProgram(const QString &drawing)
    {
        QDir().mkpath(dir.filePath(QStringLiteral("prog/swf")));
        QDir().mkpath(dir.filePath(QStringLiteral("config")));
        if (!QFile::copy(drawing, dir.filePath(QStringLiteral("prog/swf/disegno.swf"))))
            qFatal("cannot copy the fixture drawing");
        setProgramFolder(dir.filePath(QStringLiteral("prog")));
        setSettingsRoot(dir.filePath(QStringLiteral("config")));
        ImpostazioniPredefinite();
        DrawingFiles[0] = QStringLiteral("disegno.swf");
        DrawingCount = 1;
        SelectedDrawing = 0;
    }
};
