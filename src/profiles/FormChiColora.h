#pragma once
// "Chi colora?": the children's pictures with their names, twelve a page with the chooser's
// paging arrows, chosen with the mouse or by the scan with the machine's own settings (the
// switches, timing and highlight of the default files). Choosing a child hands the profile on.

#include "scanning/ChooserScan.h"
#include "state/Profiles.h"

#include <QList>
#include <QPixmap>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class ArrowImage;
class HighlightRing;
class KeyReceiver;
class PictureBox;
class QLabel;

class FormChiColora : public QWidget, private ChooserCells {
    Q_OBJECT
public:
    static constexpr int PerPage = 12;
    static constexpr int PreviousPageCell = PerPage;
    static constexpr int NextPageCell = PerPage + 1;
    static constexpr int Cells = PerPage + 2;
    // A picture is shown at most this many pixels on its long side.
    static constexpr int PictureSide = 256;

    explicit FormChiColora(std::function<void(const Profile &)> chosen, QWidget *parent = nullptr);
    ~FormChiColora() override;

    // The profiles listed again, from the first page; the scan starts over.
    void reload();
    int page() const { return m_page; }
    int pageCount() const;
    void showPage(int page);
    const QList<Profile> &profiles() const { return m_profiles; }

    // For the scan and the tests.
    PictureBox *cell(int index) const { return m_cells[size_t(index)]; }
    QLabel *nameLabel(int index) const { return m_names[size_t(index)]; }
    QLabel *pictureLabel(int index) const { return m_pictures[size_t(index)]; }
    const QPixmap &pictureRead(int index) const { return m_read[size_t(index)]; }
    ChooserScan &scan() { return *m_scan; }
    int16_t ScanIndex = 0;

    int cellCount() const override { return Cells; }
    bool isCellShown(int index) const override;
    void paintCell(int index, double colourNumber) override;
    double cellBackColour() const override { return m_cellColour; }
    void chooseCell(int index) override;

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void createCells();
    // Each picture as large as its cell allows, never larger than read.
    void fitPictures();
    void startScan();
    void focusReceiver(Receiver r) override;
    void showResting(bool on) override;
    void sayCell(int index) override;
    bool speaking() const override;

    std::function<void(const Profile &)> m_chosen;
    QList<Profile> m_profiles;
    int m_page = 0;
    double m_cellColour = 16777215;
    std::array<PictureBox *, Cells> m_cells{};
    std::array<QLabel *, PerPage> m_pictures{};
    std::array<QLabel *, PerPage> m_names{};
    std::array<QPixmap, PerPage> m_read{}; // the pictures as read, at most PictureSide
    QLabel *m_title = nullptr;
    HighlightRing *m_ring = nullptr;
    KeyReceiver *m_manual = nullptr;
    KeyReceiver *m_automatic = nullptr;
    std::unique_ptr<ChooserScan> m_scan;
};
