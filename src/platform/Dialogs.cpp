/*
 * Implements the Dialogs interface with Qt's modal dialogs, and the wrappers the screens call all
 * go through dialogs(), so a test replacement answers them too. ScegliFile turns the platform
 * filter list into Qt name filters with nameFiltersFromList and keeps only the file name of the
 * path chosen. ScegliColore writes the chosen colour into the WindowText role, which
 * foregroundColourNumber reads back.
 */
#include "Dialogs.h"

#include "state/Seam.h"
#include "drawing/DrawingProtocol.h"

#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

bool Dialogs::confirm(QWidget *owner, const QString &text, const QString &title)
{
    // NoButton leaves only the two buttons added below.
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, owner);
    QPushButton *yes = box.addButton(QStringLiteral("Sì"), QMessageBox::YesRole);
    // No is the default, so Enter answers no.
    box.setDefaultButton(box.addButton(QStringLiteral("No"), QMessageBox::NoRole));
    box.exec();
    // Any ending other than a click on Sì gives false.
    return box.clickedButton() == yes;
}

namespace {

class QtDialogs final : public Dialogs {
public:
    void message(QWidget *owner, const QString &text, const QString &title, MessageIcon icon) override
    {
        QMessageBox box(owner);
        box.setWindowTitle(title);
        box.setText(text);
        // MessageIcon::None maps to NoIcon.
        box.setIcon(icon == MessageIcon::Critical      ? QMessageBox::Critical
                    : icon == MessageIcon::Warning     ? QMessageBox::Warning
                    : icon == MessageIcon::Information ? QMessageBox::Information
                                                       : QMessageBox::NoIcon);
        box.setStandardButtons(QMessageBox::Ok);
        box.exec();
    }

    std::optional<QColor> chooseColour(QWidget *owner) override
    {
        // Every call starts afresh: nothing chosen before is offered again.
        for (int i = 0; i < QColorDialog::customCount(); ++i)
            QColorDialog::setCustomColor(i, Qt::black);
        QColorDialog dialog(Qt::black, owner);
        dialog.setOption(QColorDialog::ShowAlphaChannel, false);
        // A cancel returns nothing and leaves every caller's target as it was.
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.selectedColor();
    }

    std::optional<QString> chooseFile(QWidget *owner, bool open, const QString &title, const QString &initialFile,
                                      const QStringList &filters, const QString &initialFolder,
                                      const QString &defaultSuffix) override
    {
        QFileDialog dialog(owner, title, initialFolder);
        dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
        // Open needs an existing file; save accepts any name.
        dialog.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        dialog.setNameFilters(filters);
        // Qt adds the suffix when the typed name has none.
        dialog.setDefaultSuffix(defaultSuffix);
        if (!initialFile.isEmpty())
            dialog.selectFile(initialFile);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return dialog.selectedFiles().constFirst();
    }

    std::optional<QString> inputBox(QWidget *owner, const QString &prompt, const QString &title,
                                    const QString &initial) override
    {
        bool ok = false;
        // ok is false only on cancel; an empty accepted text is still returned.
        const QString text = QInputDialog::getText(owner, title, prompt, QLineEdit::Normal, initial, &ok);
        if (!ok)
            return std::nullopt;
        return text;
    }
};

} // namespace

Dialogs &dialogs() { return Seam<Dialogs>::get<QtDialogs>(); }

bool ScegliColore(QWidget *owner, QWidget *target)
{
    const auto colour = dialogs().chooseColour(owner);
    // A chosen colour with no target also returns false.
    if (!colour || !target)
        return false;
    QPalette p = target->palette();
    p.setColor(QPalette::WindowText, *colour);
    target->setPalette(p);
    return true;
}

double foregroundColourNumber(const QWidget *carrier)
{
    return colourNumber(carrier->palette().color(QPalette::WindowText));
}

QStringList nameFiltersFromList(const QString &filter)
{
    // Empty fields are kept so descriptions and patterns stay paired. With "Immagini",
    // "*.png;*.jpg", "Tutti", "*.*" and two empty fields, the loop gives "Immagini (*.png *.jpg)"
    // and "Tutti (*.*)", then stops at the empty pair.
    const QStringList parts = filter.split(QChar(0), Qt::KeepEmptyParts);
    QStringList filters;
    // A trailing description without patterns is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty() && parts[i + 1].isEmpty())
            break;
        QString patterns = parts[i + 1];
        // Qt separates patterns with spaces, the platform list with semicolons.
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        if (parts[i].trimmed().isEmpty()) { // a filter without a description shows its patterns
            filters << patterns;
            continue;
        }
        const QString inParentheses = QLatin1Char('(') + patterns + QLatin1Char(')');
        // Descriptions often show their patterns already; Qt reads them from the parentheses.
        filters << (parts[i].contains(inParentheses) ? parts[i] : parts[i] + QLatin1Char(' ') + inParentheses);
    }
    return filters;
}

QString ScegliFile(QWidget *owner, int16_t mode, const QString &title, const QString &initialFile,
                   const QString &filter, const QString &initialFolder, const QString &defaultExtension)
{
    // Only mode 1 opens; every other mode saves.
    const auto chosen = dialogs().chooseFile(owner, mode == 1, title, initialFile, nameFiltersFromList(filter),
                                             initialFolder, defaultExtension);
    if (!chosen)
        return QString();
    // The folder is discarded: callers get the bare name.
    return QFileInfo(*chosen).fileName();
}

void ApriDocumento(QWidget *, const QString &path)
{
    // A missing document is not worth a word to the user: nothing opens, nothing is said.
    if (!QFileInfo(path).isFile())
        return;
    // Opened as a file URL of the absolute path; whether it opened is not checked.
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}
