/*
 * Panel where a helper manages the children's profiles. It picks a child from a list; adds,
 * renames or removes profiles; sets a picture from a file or from one of the program's figures;
 * and copies settings onto the chosen child. Every change goes through a profile function whose
 * result reaches metti, which either warns or relists the children with the changed one selected.
 * elenca reloads the profiles, and mostraScelto refreshes the controls, picture and copy sources
 * for the current choice. Opening stops the screen's timer; Chiudi_Click starts it again only when
 * Settings.InputMode is above zero.
 */
#include "FrameBambini.h"

#include "PanelControls.h"
#include "PanelWalker.h"
#include "SchermoColora.h"
#include "platform/Dialogs.h"
#include "state/Settings.h"
#include "view/WidgetColour.h"
#include "widgets/SvgImage.h"

#include <QBuffer>
#include <QComboBox>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QSvgRenderer>

namespace {

constexpr double PanelColour = 0x00E0F0FF; // light orange
// Stored pictures fit within a square of this many pixels.
constexpr int PictureSide = 256;
const QString Titolo = QStringLiteral("Bambini");
const QString Macchina = QStringLiteral("Impostazioni del computer");

// Creates a button placed by posiziona under the given object name, in Arial 12.
QPushButton *bottone(QWidget *parent, const QString &name, const QString &text, const QRect &twips)
{
    auto *b = new QPushButton(text, parent);
    posiziona(b, name, twips);
    b->setFont(carattere(QStringLiteral("Arial"), 12));
    return b;
}

// Creates a combo box placed the same way as bottone, in Arial 12.
QComboBox *elenco(QWidget *parent, const QString &name, const QRect &twips)
{
    auto *c = new QComboBox(parent);
    posiziona(c, name, twips);
    c->setFont(carattere(QStringLiteral("Arial"), 12));
    return c;
}

} // namespace

// Figure names for picturePath. The Figure list shows them after its placeholder item, so list
// index i + 1 is figure()[i].
QStringList FrameBambini::figure()
{
    return {QStringLiteral("ape"), QStringLiteral("tavolozza"), QStringLiteral("stampante"), QStringLiteral("cartella"),
            QStringLiteral("bocca"), QStringLiteral("ingranaggio")};
}

FrameBambini::FrameBambini(SchermoColora &schermo, QWidget *area)
    : QFrame(area)
    , m_schermo(schermo)
{
    setObjectName(QStringLiteral("FrameBambini"));
    preparaPannello(this, area);
    setBackColour(this, PanelColour);
    const QFont font = carattere(QStringLiteral("Arial"), 12);

    auto *titolo = nuovaEtichetta(this, QStringLiteral("Titolo"), {360, 240, 4000, 480}, Titolo);
    titolo->setFont(carattere(QStringLiteral("Arial"), 16));
    auto *etichetta = nuovaEtichetta(this, QStringLiteral("LabelBambino"), {360, 900, 1500, 420}, QStringLiteral("Bambino"));
    etichetta->setFont(font);
    Bambino = elenco(this, QStringLiteral("Bambino"), {1920, 900, 3000, 420});
    etichetta->setBuddy(Bambino);
    // Any change of the chosen child refreshes the controls through mostraScelto.
    connect(Bambino, &QComboBox::currentIndexChanged, this, [this] { mostraScelto(); });

    Immagine = nuovaEtichetta(this, QStringLiteral("Immagine"), {5400, 900, 2400, 2400});
    Immagine->setAlignment(Qt::AlignCenter);
    setBackColour(Immagine, 16777215);

    Aggiungi = bottone(this, QStringLiteral("Aggiungi"), QStringLiteral("&Aggiungi..."), {360, 1560, 2160, 480});
    Rinomina = bottone(this, QStringLiteral("Rinomina"), QStringLiteral("&Rinomina..."), {2760, 1560, 2160, 480});
    ScegliFile = bottone(this, QStringLiteral("ScegliFile"), QStringLiteral("&Immagine da un file..."),
                         {360, 2160, 2160, 480});
    Figure = elenco(this, QStringLiteral("Figure"), {2760, 2160, 2160, 480});
    Figure->addItem(QStringLiteral("Immagine del programma"));
    Figure->setAccessibleName(QStringLiteral("Figura"));
    // Item 0 stays the placeholder, which Figura_Click ignores.
    for (const QString &name : figure())
        Figure->addItem(name);
    auto *etichettaCopia = nuovaEtichetta(this, QStringLiteral("LabelCopiaDa"), {360, 2880, 1500, 420},
                                          QStringLiteral("Copia da"));
    etichettaCopia->setFont(font);
    CopiaDa = elenco(this, QStringLiteral("CopiaDa"), {1920, 2880, 3000, 420});
    etichettaCopia->setBuddy(CopiaDa);
    Copia = bottone(this, QStringLiteral("Copia"), QStringLiteral("&Copia le impostazioni"), {1920, 3420, 3000, 480});
    Togli = bottone(this, QStringLiteral("Togli"), QStringLiteral("&Togli..."), {360, 4200, 2160, 480});
    Ricomincia = bottone(this, QStringLiteral("Ricomincia"), QStringLiteral("Ricomincia il &disegno"),
                         {2760, 4200, 2160, 480});
    Chiudi = bottone(this, QStringLiteral("Chiudi"), QStringLiteral("Chiudi"), {5640, 4560, 2655, 975});
    Chiudi->setFont(carattere(QStringLiteral("Arial"), 14));

    // Typing, a file dialog and the removal stay with the helper's mouse and keyboard.
    for (QWidget *w : {static_cast<QWidget *>(Aggiungi), static_cast<QWidget *>(Rinomina),
                       static_cast<QWidget *>(ScegliFile), static_cast<QWidget *>(Togli)})
        leaveToMouse(w);

    connect(Aggiungi, &QPushButton::clicked, this, &FrameBambini::Aggiungi_Click);
    connect(Rinomina, &QPushButton::clicked, this, &FrameBambini::Rinomina_Click);
    connect(ScegliFile, &QPushButton::clicked, this, &FrameBambini::ScegliFile_Click);
    connect(Figure, &QComboBox::activated, this, &FrameBambini::Figura_Click);
    connect(Copia, &QPushButton::clicked, this, &FrameBambini::Copia_Click);
    connect(Togli, &QPushButton::clicked, this, &FrameBambini::Togli_Click);
    connect(Ricomincia, &QPushButton::clicked, this, &FrameBambini::Ricomincia_Click);
    connect(Chiudi, &QPushButton::clicked, this, &FrameBambini::Chiudi_Click);
    // Escape closes the panel just as the Chiudi button does.
    auto *esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, &FrameBambini::Chiudi_Click);
}

// Opens the panel with the current profile selected, or the first one when there is none, and
// stops the screen's timer until Chiudi_Click.
void FrameBambini::mnuBambini_Click()
{
    apriSopra(this);
    const auto current = currentProfile();
    elenca(current ? current->folder : QString());
    m_schermo.fermaTimer();
    Bambino->setFocus();
}

// Rebuilds the list from listProfiles, selecting the profile stored in folder, or the first when
// none matches. An empty list selects nothing (-1).
void FrameBambini::elenca(const QString &folder)
{
    m_profiles = listProfiles();
    // Blocked so that clear and each addItem do not run mostraScelto; it runs once, at the end.
    const QSignalBlocker block(Bambino);
    Bambino->clear();
    int selected = 0;
    for (qsizetype i = 0; i < m_profiles.size(); ++i) {
        Bambino->addItem(m_profiles[i].name);
        if (m_profiles[i].folder == folder)
            selected = int(i);
    }
    Bambino->setCurrentIndex(m_profiles.isEmpty() ? -1 : selected);
    mostraScelto();
}

// Returns a copy of the profile under the list's current index, or nullopt when nothing is
// selected.
std::optional<Profile> FrameBambini::scelto() const
{
    const int i = Bambino->currentIndex();
    if (i < 0 || i >= m_profiles.size())
        return std::nullopt;
    return m_profiles[i];
}

// Buttons that need a child are disabled without one; Aggiungi, Ricomincia and Chiudi always stay
// usable.
void FrameBambini::mostraScelto()
{
    const auto child = scelto();
    for (QWidget *w : {static_cast<QWidget *>(Rinomina), static_cast<QWidget *>(ScegliFile),
                       static_cast<QWidget *>(Figure), static_cast<QWidget *>(CopiaDa),
                       static_cast<QWidget *>(Copia), static_cast<QWidget *>(Togli)})
        w->setEnabled(child.has_value());
    Immagine->clear();
    CopiaDa->clear();
    if (!child)
        return;
    if (!child->picture.isEmpty()) {
        QImageReader reader(child->picture);
        // Only the header is read first: a picture whose size is unknown or above 4096 on a side
        // is not decoded, and the frame stays blank.
        if (reader.size().isValid() && reader.size().width() <= 4096 && reader.size().height() <= 4096)
            Immagine->setPixmap(QPixmap::fromImage(reader.read()).scaled(Immagine->size(), Qt::KeepAspectRatio,
                                                                         Qt::SmoothTransformation));
    }
    // The first source is the computer's own settings, followed by every other child. Copia_Click
    // finds the chosen source by name.
    CopiaDa->addItem(Macchina);
    for (const Profile &other : m_profiles) {
        if (other.folder != child->folder)
            CopiaDa->addItem(other.name);
    }
}

void FrameBambini::avvisa(const QString &text)
{
    dialogs().message(m_schermo.finestra(), text, Titolo, MessageIcon::Warning);
}

// On failure shows the error and leaves the list as it is; on success relists with the affected
// child selected.
void FrameBambini::metti(const ProfileResult &result)
{
    if (!result.ok) {
        avvisa(result.error);
        return;
    }
    elenca(result.profile.folder);
}

// A cancelled input box (nullopt) does nothing; the name is checked by createProfile, which
// reports any refusal through metti.
void FrameBambini::Aggiungi_Click()
{
    const auto name = dialogs().inputBox(m_schermo.finestra(), QStringLiteral("Il nome del bambino:"), Titolo, QString());
    if (!name)
        return;
    metti(createProfile(*name));
}

void FrameBambini::Rinomina_Click()
{
    const auto child = scelto();
    if (!child)
        return;
    const auto name = dialogs().inputBox(m_schermo.finestra(), QStringLiteral("Il nuovo nome di «%1»:").arg(child->name),
                                         Titolo, child->name);
    if (!name)
        return;
    metti(renameProfile(*child, *name));
}

// Scales the picture to fit PictureSide, keeping its shape (1024 by 512 becomes 256 by 128), and
// encodes it as PNG. Smaller pictures are kept as they are. A null image or a failed save gives
// empty bytes, which callers treat as failure.
QByteArray FrameBambini::rimpicciolita(const QImage &image)
{
    if (image.isNull())
        return {};
    const QImage small = image.width() > PictureSide || image.height() > PictureSide
        ? image.scaled(PictureSide, PictureSide, Qt::KeepAspectRatio, Qt::SmoothTransformation)
        : image;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    return small.save(&buffer, "PNG") ? bytes : QByteArray();
}

void FrameBambini::ScegliFile_Click()
{
    const auto child = scelto();
    if (!child)
        return;
    const auto file = dialogs().chooseFile(m_schermo.finestra(), true, QStringLiteral("L'immagine di «%1»").arg(child->name),
                                           QString(), {QStringLiteral("Immagini (*.png *.jpg *.jpeg)")}, QString(),
                                           QString());
    if (!file)
        return;
    // Read without trusting the file: a huge or broken picture is refused, not loaded.
    QImageReader reader(*file);
    const QSize size = reader.size();
    QImage image;
    // The decoder itself produces the reduced picture: 4000 by 3000 is read as 256 by 192. An
    // unknown size or one above 8192 leaves the image null, so rimpicciolita returns nothing and
    // the teacher is warned.
    if (size.isValid() && size.width() <= 8192 && size.height() <= 8192) {
        if (size.width() > PictureSide || size.height() > PictureSide)
            reader.setScaledSize(size.scaled(PictureSide, PictureSide, Qt::KeepAspectRatio));
        image = reader.read();
    }
    const QByteArray png = rimpicciolita(image);
    if (png.isEmpty()) {
        avvisa(QStringLiteral("Questo file non è un'immagine che si può usare: scegli un file PNG o JPEG."));
        return;
    }
    metti(setProfilePicture(*child, png));
}

// Draws the chosen figure's SVG, centred and fitted, on a white square of PictureSide. A default
// size of 100 by 50 becomes 256 by 128 placed 64 pixels down. An invalid SVG still saves the plain
// white square.
void FrameBambini::Figura_Click(int index)
{
    const auto child = scelto();
    if (!child || index < 1 || index > figure().size())
        return;
    QSvgRenderer svg(picturePath(figure()[index - 1]));
    QImage image(PictureSide, PictureSide, QImage::Format_ARGB32);
    image.fill(Qt::white);
    if (svg.isValid()) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        const QSizeF natural = svg.defaultSize().scaled(PictureSide, PictureSide, Qt::KeepAspectRatio);
        svg.render(&painter, QRectF(QPointF((PictureSide - natural.width()) / 2, (PictureSide - natural.height()) / 2),
                                    natural));
    }
    // The list returns to its placeholder once the figure has been used.
    Figure->setCurrentIndex(0);
    metti(setProfilePicture(*child, rimpicciolita(image)));
}

// The source is the other child whose name matches the chosen text. With the computer item chosen,
// none matches, and nullopt means the computer's settings. If two other children share the name,
// the last one found is used.
void FrameBambini::Copia_Click()
{
    const auto child = scelto();
    if (!child)
        return;
    std::optional<Profile> from;
    for (const Profile &other : m_profiles) {
        if (other.folder != child->folder && other.name == CopiaDa->currentText())
            from = other;
    }
    const QString source = from ? QStringLiteral("di «%1»").arg(from->name) : QStringLiteral("del computer");
    if (!dialogs().confirm(m_schermo.finestra(),
                           QStringLiteral("«%1» prende le impostazioni %2: le sue di adesso si perdono. Continuare?")
                               .arg(child->name, source),
                           Titolo))
        return;
    const SaveResult copied = copyProfileSettings(from, *child);
    // Only a failure is shown; the list is not rebuilt, since names and pictures do not change.
    if (!copied.ok)
        avvisa(QStringLiteral("Non è stato possibile copiare le impostazioni: %1").arg(copied.error));
}

void FrameBambini::Togli_Click()
{
    const auto child = scelto();
    if (!child)
        return;
    if (!dialogs().confirm(m_schermo.finestra(),
                           QStringLiteral("Togliere «%1»? Le sue impostazioni e i suoi disegni vanno nel cestino.")
                               .arg(child->name),
                           Titolo))
        return;
    const SaveResult removed = removeProfile(*child);
    if (!removed.ok)
        avvisa(removed.error);
    // Relists even after a failed removal. With no folder given, the selection falls to the first
    // child.
    elenca();
}

void FrameBambini::Ricomincia_Click()
{
    // The drawing restarts first, then the panel closes as through Chiudi.
    m_schermo.ricominciaDisegno();
    Chiudi_Click();
}

void FrameBambini::Chiudi_Click()
{
    hide();
    if (Settings.InputMode > 0)
        m_schermo.avviaTimer();
}
