#pragma once
// What the colouring-screen tests share: a program folder with drawings in a temporary
// folder, default settings, waits that do not sleep, dialogs and a printer that record.

#include "colouring/FormColora.h"
#include "state/Seam.h"
#include "app/Attendi.h"
#include "state/Catalogue.h"
#include "state/ProgramFolder.h"
#include "app/Screens.h"
#include "state/Settings.h"
#include "Fakes.h"
#include "support/FakeDialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

struct ColouringFixture {
    QTemporaryDir dir;
    FakeDialogs dialogsSeen; // installs itself
    QList<double> waits;
    FakeSpeechEngine speech;
    FakeSoundPlayer sounds;
    Seam<SpeechEngine>::Replacement speechSeam{speech};
    Seam<SoundPlayer>::Replacement soundsSeam{sounds};
    // Runs at each wait, with the seconds asked for: lets a test look at the screen mid-way.
    std::function<void(double)> duringWait;

    ColouringFixture()
    {
        QDir().mkpath(dir.filePath(QStringLiteral("prog/swf")));
        setProgramFolder(dir.filePath(QStringLiteral("prog")));
        QDir().mkpath(dir.filePath(QStringLiteral("config")));
        setSettingsRoot(dir.filePath(QStringLiteral("config")));
        SettingsFilePath = defaultSettingsFilePath();
        setAttendiForTests([this](double seconds) {
            waits.append(seconds);
            if (duringWait)
                duringWait(seconds);
            QCoreApplication::processEvents();
        });
        reset();
    }
    ~ColouringFixture()
    {
        setAttendiForTests({});
    }

    void reset()
    {
        ImpostazioniPredefinite();
        waits.clear();
        duringWait = {};
        dialogsSeen.messages.clear();
        speech.calls.clear();
        sounds.played.clear();
    }

    // What was heard, by file name or spoken word: "bip.wav", "say:Rosso".
    QStringList heard() const
    {
        QStringList all;
        for (const QString &path : sounds.played)
            all << QFileInfo(path).fileName();
        for (const QString &call : speech.calls)
            if (call.startsWith(QLatin1String("say:")))
                all << call;
        return all;
    }

    // Copies a drawing into the program's swf folder and makes it the chosen one.
    void chooseDrawing(const QString &source, const QString &name = QStringLiteral("disegno.swf"))
    {
        const QString target = dir.filePath(QStringLiteral("prog/swf/") + name);
        QFile::remove(target);
        if (!source.isEmpty())
            QFile::copy(source, target);
        DrawingFiles[0] = name;
        DrawingCount = 1;
        SelectedDrawing = 0;
    }

    // Opens the chosen drawing on a fresh colouring screen, as the chooser does, and waits
    // for the activation.
    static FormColora *make()
    {
        auto *form = new FormColora;
        form->show();
        return form;
    }
    static FormColora *open()
    {
        FormColora *form = make();
        if (!QTest::qWaitFor([form] { return form->LabelColori.size() > 1 && !form->Picture1->isVisible(); }, 5000))
            return nullptr;
        return form;
    }
};
