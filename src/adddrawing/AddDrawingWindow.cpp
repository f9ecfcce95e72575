/*
 * Shows a picture turned into coloured regions, with the region search run on a worker thread
 * through QtConcurrent and a QFutureWatcher. Each change of a slider or of the check box calls
 * search. While a search is running, search only sets a flag, and when that search finishes,
 * showFound starts one more with the current settings instead of showing the stale result. "Salva"
 * stays disabled while a search runs, when no regions were found, or when the name cleans to
 * nothing, and save checks the same three things again. The busy bar appears only when a search
 * lasts longer than 300 ms.
 */
#include "AddDrawingWindow.h"

#include "state/Catalogue.h"
#include "import/ImportedDrawing.h"
#include "import/RegionPreview.h"
#include "platform/Dialogs.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// A file name of the user's drawings folder from what the teacher typed: no folders, nothing
// hidden, no characters Windows refuses.
QString drawingFileName(QString name)
{
    // Example: "  ../a:b " trims to "../a:b", the slash and colon become "_" giving ".._a_b",
    // leading dots go giving "_a_b", and ".swf" is added: "_a_b.swf". A name made only of dots or
    // spaces comes back empty.
    name = name.trimmed();
    for (QChar &c : name)
        if (c.unicode() < 32 || QStringLiteral("/\\:*?\"<>|").contains(c))
            c = QLatin1Char('_');
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    if (name.isEmpty())
        return {};
    return name.endsWith(QLatin1String(".swf"), Qt::CaseInsensitive) ? name : name + QStringLiteral(".swf");
}

QSlider *slider(int maximum, int value)
{
    auto *s = new QSlider(Qt::Horizontal);
    s->setRange(0, maximum);
    s->setValue(value);
    s->setMinimumWidth(240);
    return s;
}

QWidget *withValue(QSlider *s, QLabel *value)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(s, 1);
    value->setMinimumWidth(70);
    layout->addWidget(value);
    return row;
}

} // namespace

AddDrawingWindow::AddDrawingWindow(const QImage &picture, const QString &fileName, QWidget *parent)
    : QDialog(parent), m_picture(picture)
{
    setWindowTitle(QStringLiteral("Aggiungi un disegno"));
    m_view = new QLabel;
    m_view->setAlignment(Qt::AlignCenter);
    m_view->setMinimumSize(480, 360);
    m_view->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_count = new QLabel;
    m_progress = new QProgressBar;
    m_progress->setRange(0, 0); // the search cannot tell how far it is: a busy bar
    m_progress->setVisible(false);
    // The delay keeps quick searches from flashing the busy bar; showFound stops the timer before
    // it hides the bar.
    m_slow = new QTimer(this);
    m_slow->setSingleShot(true);
    m_slow->setInterval(300);
    connect(m_slow, &QTimer::timeout, m_progress, &QWidget::show);

    const ImportOptions defaults;
    m_gaps = slider(10, defaults.closeGapsPx);
    m_gapsValue = new QLabel;
    // The slider counts hundredths of a percent, so a default of 0.25 percent sits at 25 and the
    // range 0..100 spans 0 to 1 percent; int() truncates, so 0.255 would become 25.
    m_minRegion = slider(100, int(defaults.minRegionPercent * 100)); // hundredths of a percent
    m_minRegionValue = new QLabel;
    m_background = new QCheckBox(QStringLiteral("Colora anche lo sfondo"));
    m_background->setChecked(defaults.background);
    // completeBaseName drops only the last suffix: "gatto.png" gives "gatto", "a.b.png" gives
    // "a.b".
    m_name = new QLineEdit(QFileInfo(fileName).completeBaseName());

    // The captions name the row, not the slider in it: a reader needs them on the slider.
    m_gaps->setAccessibleName(QStringLiteral("Chiudi i buchi nelle linee"));
    m_minRegion->setAccessibleName(QStringLiteral("Ignora le zone più piccole di"));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Chiudi i buchi nelle linee"), withValue(m_gaps, m_gapsValue));
    form->addRow(QStringLiteral("Ignora le zone più piccole di"), withValue(m_minRegion, m_minRegionValue));
    form->addRow(QString(), m_background);
    form->addRow(QStringLiteral("Nome"), m_name);

    auto *buttons = new QDialogButtonBox;
    m_save = buttons->addButton(QStringLiteral("Salva"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Annulla"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &AddDrawingWindow::save);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_count);
    layout->addWidget(m_progress);
    layout->addLayout(form);
    layout->addWidget(buttons);

    connect(m_gaps, &QSlider::valueChanged, this, &AddDrawingWindow::search);
    connect(m_minRegion, &QSlider::valueChanged, this, &AddDrawingWindow::search);
    connect(m_background, &QCheckBox::toggled, this, &AddDrawingWindow::search);
    // The same three conditions as in showFound and save, checked on every keystroke, so a name
    // that cleans to empty disables "Salva" at once.
    connect(m_name, &QLineEdit::textChanged, this, [this] { m_save->setEnabled(!m_watcher.isRunning() && m_result.map.count > 0 && !drawingFileName(m_name->text()).isEmpty()); });
    connect(&m_watcher, &QFutureWatcher<Found>::finished, this, &AddDrawingWindow::showFound);
    // The first search runs with the default settings, so the preview fills without any action
    // from the teacher.
    search();
}

AddDrawingWindow::~AddDrawingWindow()
{
    // The search works on its own copies; its result is simply dropped.
    m_watcher.disconnect(this);
}

ImportOptions AddDrawingWindow::options() const
{
    ImportOptions o;
    o.closeGapsPx = m_gaps->value();
    // Back from the slider's hundredths: 25 becomes 0.25 percent.
    o.minRegionPercent = m_minRegion->value() / 100.0;
    o.background = m_background->isChecked();
    return o;
}

void AddDrawingWindow::search()
{
    const ImportOptions o = options();
    m_gapsValue->setText(QStringLiteral("%1 px").arg(o.closeGapsPx));
    // The Italian locale writes a decimal comma: 0.25 shows as "0,25 %".
    m_minRegionValue->setText(QLocale(QLocale::Italian).toString(o.minRegionPercent, 'f', 2) + QStringLiteral(" %"));
    // Disabled at once, so a click cannot save the regions found with the earlier settings.
    m_save->setEnabled(false);
    if (m_watcher.isRunning()) {
        m_searchAgain = true; // the latest settings are searched when this search ends
        return;
    }
    m_slow->start();
    // The picture and the options are captured by value, so the worker never reads the dialog's
    // members; the preview is made on the worker as well.
    m_watcher.setFuture(QtConcurrent::run([picture = m_picture, o] {
        Found found{findPictureRegions(picture, o), {}};
        found.preview = regionPreview(found.result.map);
        return found;
    }));
}

void AddDrawingWindow::showFound()
{
    // The superseded result is never shown. Because finished has fired, the watcher is no longer
    // running and search starts a new run at once with the current slider values.
    if (m_searchAgain) {
        m_searchAgain = false;
        search();
        return;
    }
    m_slow->stop();
    m_progress->hide();
    const Found found = m_watcher.result();
    m_result = found.result;
    m_preview = found.preview;
    // With no regions, the label shows the error text that came with the result.
    m_count->setText(m_result.map.count > 0 ? QStringLiteral("Zone da colorare: %1").arg(m_result.map.count) : m_result.error);
    m_save->setEnabled(m_result.map.count > 0 && !drawingFileName(m_name->text()).isEmpty());
    showPreview();
}

void AddDrawingWindow::showPreview()
{
    if (m_preview.isNull())
        return;
    // The preview is scaled from the full-size image each time, so repeated resizes lose no
    // quality; a null preview leaves the last picture in place.
    m_view->setPixmap(QPixmap::fromImage(m_preview.scaled(m_view->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void AddDrawingWindow::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // The preview is scaled again to the label's new size.
    showPreview();
}

void AddDrawingWindow::save()
{
    const QString name = drawingFileName(m_name->text());
    // The button's three conditions are checked again here, because save runs from the button
    // box's accepted signal.
    if (name.isEmpty() || m_result.map.count == 0 || m_watcher.isRunning())
        return;
    const QString folder = userDrawingsFolder();
    const QString path = folder + QLatin1Char('/') + name;
    // The question names the base name: "gatto.swf" is shown as «gatto».
    if (QFileInfo::exists(path) &&
        !dialogs().confirm(this, QStringLiteral("Esiste già un disegno «%1». Vuoi sostituirlo?").arg(QFileInfo(name).completeBaseName()),
                           windowTitle()))
        return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The steps short-circuit: an empty folder, a failed mkpath or a failed write each give false,
    // and no later step runs.
    const bool saved = !folder.isEmpty() && QDir().mkpath(folder) && saveDrawingFile(path, drawingFromRegions(m_result.map));
    QGuiApplication::restoreOverrideCursor();
    if (!saved) {
        dialogs().message(this, QStringLiteral("Non riesco a salvare il disegno in %1.").arg(QDir::toNativeSeparators(folder)), windowTitle(),
                          MessageIcon::Warning);
        return;
    }
    // Stored before accept, so the caller can read savedPath once exec returns.
    m_savedPath = path;
    // The chooser lists the new drawing the next time it is shown.
    ElencaDisegni();
    accept();
}
