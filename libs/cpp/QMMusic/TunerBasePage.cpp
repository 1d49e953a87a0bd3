/*
 * Lays out a tuner page, paints its instrument picture and turns a press on a string button into a
 * tone. The constructor sets the sounds folder and makes the panels first, since setUpStrings()
 * needs both. A press runs from the button's play() signal through playMapper, which supplies that
 * button's file pattern, to slotPlay(), which fills in the stored pitch and hands the file to the
 * player. paintEvent() keeps the scaled picture for later repaints.
 */
#include "TunerBasePage.h"

#include "ButtonsPanel.h"
#include "ModesPanel.h"
#include "PictureAtSize.h"
#include "TuneButton.h"
#include "TunersCommonPanel.h"
#include "TunerStringTable.h"

#include <QMMultiMedia/AudioPoolPlayer.h>
#include <QMMultiMedia/SampleWarmUp.h>
#include <QMWidgets/App.h>

#include <QPainter>
#include <QSignalMapper>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

namespace QMMusic {

using QMWidgets::App;

TunerBasePage::TunerBasePage(QWidget* parent)
    : QFrame(parent)
{
    QMMultiMedia::AudioPoolPlayer::instance()->setVolume(50);
    setObjectName("TunerPage");
    m_background = QPixmap(":/background.png");
    if (const App* app = App::instance())
        soundsFolder = app->resourcesPath();
    setMinimumWidth(300);

    m_modesPanel = new ModesPanel;
    m_buttonsPanel = new ButtonsPanel;
    connect(m_modesPanel, SIGNAL(repeatModeChangedTo(bool)), m_buttonsPanel, SLOT(slotSetRepeatMode(bool)));

    auto* layout = new QVBoxLayout;
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_modesPanel);
    layout->addStretch(1);
    layout->addWidget(m_buttonsPanel);
    setLayout(layout);
}

void TunerBasePage::setInstrumentPixmap(const QPixmap& pixmap)
{
    // A picture set here replaces one named by file, so the name and its size go too. m_scaledFor
    // is reset with them, or paintEvent() would not scale the new picture at an unchanged size.
    m_instrument = pixmap;
    m_instrumentFile.clear();
    m_instrumentFileSize = QSize();
    m_scaled = QPixmap();
    m_scaledFor = QSize();
}

void TunerBasePage::setInstrumentPicture(const QString& fileName)
{
    // Must come before the name is stored, because this call also clears m_instrumentFile.
    setInstrumentPixmap(QPixmap());
    m_instrumentFile = fileName;
}

void TunerBasePage::setBackgroundPixmap(const QPixmap& pixmap) { m_background = pixmap; }

TuneButton* TunerBasePage::button(int id) const { return m_buttonsPanel->button(id); }

ModesPanel* TunerBasePage::modesPanel() const { return m_modesPanel; }

void TunerBasePage::hidePanelButtons() { m_modesPanel->hideButtons(); }

void TunerBasePage::startAsReadBefore(int pitch, bool repeat)
{
    m_modesPanel->showAsReadBefore(pitch, repeat);
    m_buttonsPanel->slotSetRepeatMode(repeat);
}

void TunerBasePage::slotSetRepeatMode(bool on) { m_buttonsPanel->slotSetRepeatMode(on); }

void TunerBasePage::slotPlay(QString pattern)
{
    // Only the page in front sounds; the others keep their repeat going
    // silently until they are shown again.
    if (!isVisible())
        return;
    // Read at each press, so a pitch chosen in the menu counts from the next press without mapping
    // the buttons again: at 442 a pattern ending in "_%1_A.mp3" ends in "_442_A.mp3".
    const int pitch = TunersCommonPanel::storedPitch();
    QMMultiMedia::AudioPoolPlayer::instance()->play(pattern.arg(QString::number(pitch)));
}

void TunerBasePage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setBrush(Qt::black);
    painter.setPen(Qt::NoPen);
    painter.drawRect(QRect(QPoint(0, 0), QPoint(width() - 1, height() - 1)));

    if (!m_instrumentFile.isEmpty() && !m_instrumentFileSize.isValid())
        m_instrumentFileSize = PictureAtSize::sourceSize(m_instrumentFile);
    const QSize source = m_instrument.isNull() ? m_instrumentFileSize : m_instrument.size();
    if (source.isEmpty())
        return;

    // Fitted into twice the page's size and drawn at half that, centred.
    const QSize fitted = source.scaled(2 * width(), 2 * height(), Qt::KeepAspectRatio);
    const int sw = fitted.width();
    const int sh = fitted.height();
    // For a page of 300 x 500 and a square picture, fitted is 600 x 600, so the picture is drawn
    // 300 x 300 at x 0 and y (500 - 300) / 2 = 100.
    const QRect rect(std::abs(width() - sw / 2) / 2, std::abs(height() - sh / 2) / 2, sw / 2, sh / 2);
    if (rect.isEmpty())
        return;
    // Made once for the size it is drawn at, on this screen's pixels.
    const qreal ratio = devicePixelRatioF();
    // The pixel ratio is part of the cached size, so a change of ratio scales the picture anew:
    // 300 x 300 at 1.5 gives 450 x 450.
    const QSize device = (QSizeF(rect.size()) * ratio).toSize();
    if (m_scaledFor != device) {
        if (!m_instrument.isNull()) {
            m_scaled = m_instrument.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        } else {
            m_scaled = QPixmap::fromImage(PictureAtSize::read(m_instrumentFile, device, Qt::IgnoreAspectRatio));
        }
        m_scaled.setDevicePixelRatio(ratio);
        m_scaledFor = device;
    }
    painter.drawPixmap(rect, m_scaled);
}

void TunerBasePage::hideEvent(QHideEvent* event)
{
    // A closed or hidden window gives its picture back; a page that only went
    // behind another page of the window keeps it, so that coming back to it
    // is only a repaint.
    if (!window()->isVisible()) {
        // Both are cleared together: were the old size left, the next paint would match it and
        // draw an empty picture.
        m_scaled = QPixmap();
        m_scaledFor = QSize();
    }
    QFrame::hideEvent(event);
}

void TunerBasePage::setUpStrings(const QString& page)
{
    // An unknown page gives an empty row, so count is 0 and no button is shown or mapped.
    const TunerStringTable::Row row = TunerStringTable::row(page);
    setInstrumentPicture(row.picture);
    const int count = std::min(static_cast<int>(row.strings.size()), 10);
    for (int id = 0; id < count; ++id)
        button(id)->show();
    for (int id = 0; id < count; ++id)
        button(id)->setText(row.strings[id]);
    // Call this method once per page: a second mapper would be connected beside the first, and one
    // press would reach slotPlay() twice.
    playMapper = new QSignalMapper(this);
    connect(playMapper, SIGNAL(mappedString(const QString&)), this, SLOT(slotPlay(QString)));
    for (int id = 0; id < count; ++id) {
        connect(button(id), SIGNAL(play()), playMapper, SLOT(map()));
        playMapper->setMapping(button(id), soundsFolder + row.prefix + "_%1_" + row.strings[id] + ".mp3");
    }
    // The strings' tones at the pitch of the moment are decoded once the
    // page has shown its first frame: its first string sounds at once.
    QStringList tones;
    for (int id = 0; id < count; ++id)
        tones << soundsFolder + row.prefix + "_%1_" + row.strings[id] + ".mp3";
    // The lambda holds its own copy of the patterns, as the local list is gone once this method
    // returns, and reads the pitch only when it runs.
    QMMultiMedia::SampleWarmUp::afterFirstPaint(this, [tones] {
        QStringList files;
        for (const QString& tone : tones)
            files << tone.arg(QString::number(TunersCommonPanel::storedPitch()));
        return files;
    });
}

void TunerBasePage::setUpLinks(TunerLinkTable::Instrument instrument, const QLocale& locale)
{
    const QStringList links = TunerLinkTable::links(instrument, locale);
    // value() gives an empty string for an index past the end, so a short list leaves the later
    // links empty instead of failing.
    m_modesPanel->setMustHaveUrl(links.value(0));
    m_modesPanel->setNiceToHaveUrl(links.value(1));
    m_modesPanel->setReadUrl(links.value(2));
    m_modesPanel->setHearUrl(links.value(3));
    m_modesPanel->setSeeUrl(links.value(4));
    m_modesPanel->setWikipediaUrl(links.value(5));
    m_modesPanel->addMoreSeparator();
    m_modesPanel->addShopActions();
}

void TunerBasePage::resizeEvent(QResizeEvent* event) { QWidget::resizeEvent(event); }

} // namespace QMMusic
