#pragma once
// "Aggiungi un disegno": a picture made into a drawing before the teacher's eyes. The regions
// are shown tinted and numbered; the sliders and the check box redo the search off the GUI
// thread (the latest settings win), and "Salva" writes the drawing into the user's drawings
// folder, asking before it replaces one of the same name.

#include "import/ImportOptions.h"
#include "import/Importer.h"

#include <QDialog>
#include <QFutureWatcher>
#include <QImage>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSlider;
class QTimer;

class AddDrawingWindow : public QDialog {
    Q_OBJECT
public:
    // `picture` is the image read from `fileName`'s file.
    AddDrawingWindow(const QImage &picture, const QString &fileName, QWidget *parent = nullptr);
    ~AddDrawingWindow() override;

    int regionCount() const { return m_result.map.count; }
    bool isWorking() const { return m_watcher.isRunning(); }
    // The file "Salva" wrote, empty until then.
    QString savedPath() const { return m_savedPath; }

    QSlider *gapSlider() const { return m_gaps; }
    QSlider *minRegionSlider() const { return m_minRegion; }
    QCheckBox *backgroundBox() const { return m_background; }
    QLineEdit *nameField() const { return m_name; }
    QPushButton *saveButton() const { return m_save; }

private:
    struct Found {
        ImportResult result;
        QImage preview;
    };
    ImportOptions options() const;
    void search();
    void showFound();
    void showPreview();
    void save();
    void resizeEvent(QResizeEvent *event) override;

    QImage m_picture;
    ImportResult m_result;
    QImage m_preview;
    QFutureWatcher<Found> m_watcher;
    bool m_searchAgain = false;
    QString m_savedPath;

    QLabel *m_view = nullptr;
    QLabel *m_count = nullptr;
    QProgressBar *m_progress = nullptr;
    QTimer *m_slow = nullptr;
    QSlider *m_gaps = nullptr;
    QLabel *m_gapsValue = nullptr;
    QSlider *m_minRegion = nullptr;
    QLabel *m_minRegionValue = nullptr;
    QCheckBox *m_background = nullptr;
    QLineEdit *m_name = nullptr;
    QPushButton *m_save = nullptr;
};
