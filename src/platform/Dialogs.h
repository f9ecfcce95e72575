#pragma once
// The modal dialogs of the program behind one seam, so that tests can answer them, and the
// wrappers the screens call: ScegliColore, ScegliFile, ApriDocumento.

#include <QColor>
#include <QString>

#include <optional>

class QWidget;

enum class MessageIcon { None, Information, Warning, Critical };

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // A message box with a single OK button; returns when it is closed.
    virtual void message(QWidget *owner, const QString &text, const QString &title, MessageIcon icon) = 0;
    // The colour chooser, starting on black with 16 black custom colours, solid colours only.
    // Nothing when the user cancels.
    virtual std::optional<QColor> chooseColour(QWidget *owner) = 0;
    // The open (open = true: the file must exist) or save dialog. Returns the chosen file's
    // full path, or nothing when the user cancels. filters are Qt name filters.
    virtual std::optional<QString> chooseFile(QWidget *owner, bool open, const QString &title,
                                              const QString &initialFile, const QStringList &filters,
                                              const QString &initialFolder, const QString &defaultSuffix) = 0;
    // A one-line input box. Nothing when the user cancels.
    virtual std::optional<QString> inputBox(QWidget *owner, const QString &prompt, const QString &title,
                                            const QString &initial) = 0;
    // A question with "Sì" and "No"; true for yes. Defined here so that fakes that never
    // ask need not answer it.
    virtual bool confirm(QWidget *owner, const QString &text, const QString &title);
};

// The dialogs in use: the real ones unless a test put a Seam<Dialogs>::Replacement in place.
Dialogs &dialogs();

// Shows the colour chooser; on confirmation writes the colour into target's foreground colour
// and returns true. A cancel leaves target untouched.
bool ScegliColore(QWidget *owner, QWidget *target);
// The foreground colour of a carrier widget as a colour number (0x00BBGGRR).
double foregroundColourNumber(const QWidget *carrier);

// mode 1 opens, any other value saves. filter is in the platform's form: description and
// pattern pairs, each followed by a NUL character. Returns the bare file name, or "" on cancel.
QString ScegliFile(QWidget *owner, int16_t mode, const QString &title, const QString &initialFile,
                   const QString &filter, const QString &initialFolder, const QString &defaultExtension);
// Qt name filters from the platform's NUL-separated filter list.
QStringList nameFiltersFromList(const QString &filter);

// Opens the document with the application the system associates with it. Silent in every case.
void ApriDocumento(QWidget *owner, const QString &path);
