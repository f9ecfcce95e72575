/*
 * Gives the settings scan its widgets over the area: a list of the scannable panels ending in
 * Back, a list of a control's values headed by Back, a ring round the lit item, and the keep
 * banner. Opening a panel opens it, resumes the scan through the callback and builds a PanelWalker
 * over its controls. Values, presses and choices then go through that walker. m_open is the open
 * panel's index or -1, and the walker lives from an opening until closeScannedPanel.
 */
#include "SettingsScanView.h"

#include "ScanList.h"
#include "ScanRing.h"
#include "panels/PanelScanValues.h"
#include "panels/PanelWalker.h"
#include "speech/HighlightSpeech.h"
#include "widgets/AccessibleControls.h"

#include <QAbstractButton>
#include <QFrame>
#include <QLabel>

SettingsScanView::SettingsScanView(Pannelli &pannelli, QWidget *area, std::function<void()> resume)
    : m_pannelli(pannelli)
    , m_area(area)
    , m_resume(std::move(resume))
    , m_panels(pannelli.scansionabili())
    , m_panelList(new ScanList(area, QStringLiteral("ListaPannelli")))
    , m_valueList(new ScanList(area, QStringLiteral("ListaValori")))
    , m_ring(new ScanRing(area))
    , m_keep(new QLabel(area))
{
    offriValoriScansione(pannelli);
    m_keep->setObjectName(QStringLiteral("Tieni"));
    m_keep->setAlignment(Qt::AlignCenter);
    m_keep->setFrameShape(QFrame::Box);
    m_keep->setAutoFillBackground(true);
    QPalette p = m_keep->palette();
    p.setColor(QPalette::Window, QColor(0xFF, 0xE0, 0x40));
    p.setColor(QPalette::WindowText, Qt::black);
    m_keep->setPalette(p);
    m_keep->hide();
}

SettingsScanView::~SettingsScanView() = default;

QWidget *SettingsScanView::openPanel() const
{
    return m_open >= 0 ? m_panels[size_t(m_open)].pannello : nullptr;
}

QStringList SettingsScanView::scannedPanels() const
{
    QStringList names;
    for (const auto &panel : m_panels)
        names << panel.nome;
    return names;
}

void SettingsScanView::showPanelList(bool shown)
{
    if (!shown) {
        m_panelList->hide();
        return;
    }
    QList<ScanList::Item> items;
    for (const QString &name : scannedPanels())
        items << ScanList::Item{name};
    // Back is the last item of the panel list; lightItem relies on this to light it at count() -
    // 1.
    items << ScanList::Item{SettingsScan::Back};
    m_panelList->showItems(items);
}

QStringList SettingsScanView::openScannedPanel(int panel)
{
    // An index out of range keeps whatever panel is already open and only walks it again.
    if (panel >= 0 && panel < int(m_panels.size())) {
        m_open = panel;
        const Pannelli::Scansionabile &p = m_panels[size_t(panel)];
        p.apri();
        if (m_resume)
            m_resume();
        m_walker = std::make_unique<PanelWalker>(p.pannello, QList<const QWidget *>{p.chiudi});
    }
    if (!m_walker)
        return {};
    m_walker->walk();
    return m_walker->captions();
}

void SettingsScanView::closeScannedPanel()
{
    if (m_open < 0)
        return;
    QAbstractButton *close = m_panels[size_t(m_open)].chiudi;
    // The close button is fetched before m_open is reset, since the index is needed to find it.
    // The state is cleared before the click, so whatever the click runs finds no open panel and no
    // walker.
    m_open = -1;
    m_walker.reset();
    m_ring->hide();
    m_valueList->hide();
    close->click();
    if (m_resume)
        m_resume();
}

QStringList SettingsScanView::controlValues(int control)
{
    QStringList captions;
    // The colours are kept by index next to the captions, because showValueList receives only the
    // captions.
    m_valueColours.clear();
    if (!m_walker)
        return captions;
    for (const OfferedValue &v : m_walker->values(control)) {
        captions << v.caption;
        m_valueColours << v.colour;
    }
    return captions;
}

void SettingsScanView::pressControl(int control)
{
    if (m_walker)
        m_walker->press(control);
}

void SettingsScanView::showValueList(const QStringList &values)
{
    if (values.isEmpty()) {
        m_valueList->hide();
        return;
    }
    // Back heads the value list, so value i is item i + 1; lightItem uses the same offset.
    QList<ScanList::Item> items{{SettingsScan::Back}};
    for (int i = 0; i < values.size(); ++i)
        items << ScanList::Item{values[i], m_valueColours.value(i)};
    m_valueList->showItems(items);
}

void SettingsScanView::chooseValue(int control, int value)
{
    if (m_walker)
        m_walker->choose(control, value);
}

void SettingsScanView::lightItem(List list, int item, Extra extra)
{
    QWidget *lit = nullptr; // the item a screen reader is told about
    switch (list) {
    case Panels: lit = m_panelList->cell(extra == BackItem ? m_panelList->count() - 1 : item); break;
    case Values: lit = m_valueList->cell(extra == BackItem ? 0 : item + 1); break;
    case Controls:
        if (extra == KeepItem)
            lit = m_keep;
        else if (extra == CloseItem && m_open >= 0)
            lit = m_panels[size_t(m_open)].chiudi;
        else if (m_walker && item >= 0)
            lit = m_walker->widget(item);
        break;
    }
    QRect target;
    // A control is ringed by the walker's frame, which is in the open panel's coordinates and is
    // moved into the area's. The banner, the close button and list items are ringed by their own
    // widget rectangles. An empty target hides the ring.
    if (list == Controls && extra == NoExtra && m_walker && item >= 0)
        target = m_walker->frame(item).translated(openPanel()->mapTo(m_area, QPoint(0, 0)));
    else if (lit)
        target = QRect(lit->mapTo(m_area, QPoint(0, 0)), lit->size());
    m_ring->placeRound(target);
    if (lit)
        focusAccessible(lit);
}

void SettingsScanView::sayItem(const QString &caption) { sayHighlightedText(caption); }

void SettingsScanView::showKeep(int secondsLeft)
{
    if (secondsLeft <= 0) {
        m_keep->hide();
        return;
    }
    // At the top of the screen, as large as a list's item.
    const int h = std::max(24, m_area->height() / 8);
    // Four heights wide, centred, a quarter height from the top. Example: on an area 800 px high,
    // h is 100, so the banner is 400 by 100 at y 25 with 40 px text.
    m_keep->setGeometry((m_area->width() - 4 * h) / 2, h / 4, 4 * h, h);
    QFont font = m_keep->font();
    font.setPixelSize(h * 2 / 5);
    m_keep->setFont(font);
    m_keep->setText(SettingsScan::Keep + QStringLiteral(" (%1)").arg(secondsLeft));
    m_keep->raise();
    m_keep->show();
    // The banner has just been raised over everything, so a visible ring is raised again to stay
    // on top.
    if (m_ring->isVisible())
        m_ring->raise();
}

// The values went back: an open panel shows them again, as on its opening.
void SettingsScanView::trialUndone()
{
    // Only a panel that is still showing is opened again.
    if (m_open < 0 || openPanel()->isHidden())
        return;
    m_panels[size_t(m_open)].apri();
    if (m_resume)
        m_resume();
    // The panel opened again over the list of values the child may be in.
    if (m_valueList->isVisible())
        m_valueList->raise();
}
