#pragma once
// Tests that care about the display size describe the offscreen platform's screens
// themselves (its default screen is 800 × 800). Call before the application is created.

#include <QByteArray>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSize>
#include <QTemporaryFile>

#include <memory>
#include <vector>

// Screens side by side, left to right, at 96 dots per inch. Keep the returned file alive
// until the application exists.
inline std::unique_ptr<QTemporaryFile> useOffscreenDisplays(const std::vector<QSize> &sizes)
{
    QJsonArray screens;
    int x = 0;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        screens.append(QJsonObject{{"name", QStringLiteral("schermo%1").arg(i)},
                                   {"x", x},
                                   {"y", 0},
                                   {"width", sizes[i].width()},
                                   {"height", sizes[i].height()},
                                   {"logicalDpi", 96},
                                   {"logicalBaseDpi", 96},
                                   {"dpr", 1}});
        x += sizes[i].width();
    }
    auto file = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/tingolo-screens-XXXXXX.json"));
    if (file->open()) {
        file->write(QJsonDocument(QJsonObject{{"screens", screens}}).toJson());
        file->flush();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + file->fileName().toLocal8Bit());
    }
    return file;
}

// A Qt Test main for such tests.
#define TINGOLO_TEST_MAIN_WITH_DISPLAYS(TestClass, ...)                                  \
    int main(int argc, char **argv)                                                      \
    {                                                                                    \
        const auto screensFile = useOffscreenDisplays({__VA_ARGS__});                    \
        QApplication app(argc, argv);                                                    \
        TestClass test;                                                                  \
        QTEST_SET_MAIN_SOURCE_PATH                                                       \
        return QTest::qExec(&test, argc, argv);                                          \
    }
