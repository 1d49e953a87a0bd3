#pragma once

#include "PreviewArea.h"

#include <QList>
#include <QString>

class QTimer;

namespace QMViewer {

// A preview area that steps through a list of picture files by keys and by
// a slide show. Page Up shows the next entry; Page Down, Space and the slide
// show step back. Any press or key stops a running show and still has its
// own effect. Shown, it takes the keyboard: its keys are its controls.
class Viewer : public PreviewArea
{
    Q_OBJECT
public:
    explicit Viewer(QWidget* parent = nullptr);

signals:
    // Asks the host to close or hide the viewer.
    void hideMe();

public slots:
    // Places the position on the entry now shown, or after the last entry
    // when none is shown. Displays nothing.
    void slotSetItems(QList<QString> strLst);
    void slotSlideShow();
    // From the last entry, or from after it, back to the first.
    void slotShowNext();
    // From the first entry, or from after the last, to the last.
    void slotShowPrevious();

protected slots:
    void slotTimeOut();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

    // The index of the entry shown in `items`; items.size() is the position
    // after the last entry. An index rather than an iterator, so that it stays
    // meaningful whatever happens to the list's storage.
    int currentEntry = 0;
    QList<QString> items;
    QTimer* slideTimer;

private:
    void stopSlideShow();
};

} // namespace QMViewer
