#pragma once

#include "TunerLinkTable.h"

#include <QFrame>
#include <QPixmap>
#include <QString>

class QSignalMapper;

namespace QMMusic {

class ButtonsPanel;
class ModesPanel;
class TuneButton;

// A tuner page: an instrument's picture, the top panel (concert pitch,
// repeat, application and "More" menus) and a row of string buttons. A
// string plays its reference tone at the concert pitch of the moment. The
// instrument pages add only data: the picture, the strings' labels and the
// tone of each string, whose file pattern holds "%1" where the pitch goes.
class TunerBasePage : public QFrame
{
    Q_OBJECT
public:
    explicit TunerBasePage(QWidget* parent = nullptr);

    void setInstrumentPixmap(const QPixmap& pixmap);
    void setBackgroundPixmap(const QPixmap& pixmap);
    TuneButton* button(int id) const;
    ModesPanel* modesPanel() const;
    void hidePanelButtons();
    // Starts the page as it would have started when built earlier, with the
    // concert pitch and repeat mode stored then: the pitch its panel shows,
    // its panel's Repeat and its strings' repeat mode. Nothing is stored.
    void startAsReadBefore(int pitch, bool repeat);

public slots:
    void slotSetRepeatMode(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    QSignalMapper* playMapper = nullptr;
    QString soundsFolder;

    // What every instrument page does with its row of the string table:
    // names the picture, shows and labels one button per string, and maps
    // each button to its tone's pattern, "<folder><prefix>_%1_<note>.mp3".
    void setUpStrings(const QString& page);
    // The instrument picture by its file: read when the page first paints,
    // at the size it is drawn, rather than whole at construction.
    void setInstrumentPicture(const QString& fileName);
    // Hands the top panel the instrument's six links for the locale's
    // country and closes the More menu with the shop entries.
    void setUpLinks(TunerLinkTable::Instrument instrument, const QLocale& locale);

private slots:
    void slotPlay(QString pattern);

private:
    ButtonsPanel* m_buttonsPanel = nullptr;
    ModesPanel* m_modesPanel = nullptr;
    // Kept for hosts that replace it; the page paints black behind the
    // instrument instead.
    QPixmap m_background;
    QPixmap m_instrument;
    // The picture named by its file, and its size as the file's header
    // gives it (read once, without decoding the picture).
    QString m_instrumentFile;
    QSize m_instrumentFileSize;
    // The instrument as drawn at the last size painted, in device pixels: a
    // press repaints the page, and scaling a large picture every time would
    // hold it up. A hidden window lets it go.
    QPixmap m_scaled;
    QSize m_scaledFor;
};

} // namespace QMMusic
