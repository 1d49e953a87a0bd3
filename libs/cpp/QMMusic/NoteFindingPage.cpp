#include "NoteFindingPage.h"

#include "BaseMainPage.h"
#include "BoardBase.h"
#include "DecoratedNotesWidget.h"
#include "GuitarBoard.h"
#include "PictureAtSize.h"
#include "StaffGeometry.h"

#include <QMWidgets/App.h>
#include <QMWidgets/Label.h>
#include <QMWidgets/MMessageBox.h>
#include <QMViewer/PictureMemoryRelease.h>

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPixmap>
#include <QScrollArea>
#include <QVBoxLayout>

namespace QMMusic {

const std::vector<NoteFindingPageNames>& noteFindingPages()
{
    static const std::vector<NoteFindingPageNames> rows = {
#include <QMMusic/NoteFindingPageTable.inc>
    };
    return rows;
}

const NoteFindingPageNames& noteFindingPage(const QString& instrument)
{
    const QString wanted = instrument.toLower();
    for (const NoteFindingPageNames& row : noteFindingPages())
        if (QLatin1String(row.instrument) == wanted)
            return row;
    return noteFindingPages().front();
}

namespace {

// A side picture read from its file at the size the label shows it, when it
// is first painted and again after a resize, rather than whole at
// construction: a page showed two pictures many times the size of their
// labels, decoded before its first frame and kept until it closed. Read at
// the paint, when the layout has settled the label's size, so that a showing
// reads it once.
class SidePicture : public QMWidgets::Label
{
public:
    explicit SidePicture(const QString& fileName)
        : m_fileName(fileName)
    {
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        const double ratio = QMWidgets::App::devicePixelRatio();
        const QSize target(int(width() * ratio), int(height() * ratio));
        if (target != m_readFor && !target.isEmpty()) {
            m_readFor = target;
            // The label covers itself with the picture from its top-left
            // corner; the picture read is just large enough to cover it.
            // Handing it over asks for one more paint, which finds it read.
            setPixmap(QPixmap::fromImage(PictureAtSize::read(m_fileName, target, Qt::KeepAspectRatioByExpanding)));
        }
        QMWidgets::Label::paintEvent(event);
    }

    void hideEvent(QHideEvent* event) override
    {
        QMWidgets::Label::hideEvent(event);
        // A closed window gives its pictures back.
        if (!window()->isVisible()) {
            setPixmap(QPixmap());
            m_readFor = QSize();
        }
    }

private:
    QString m_fileName;
    QSize m_readFor;
};

QMWidgets::Label* sideLabel(const char* name, const char* picture)
{
    auto* label = new SidePicture(QString::fromLatin1(picture));
    label->setObjectName(QString::fromLatin1(name));
    label->setFillMode(1);
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return label;
}

} // namespace

void buildNoteFindingPage(QFrame* page, const QString& instrument, DecoratedNotesWidget* staff, QWidget* board,
                          bool modeButtons)
{
    const NoteFindingPageNames& names = noteFindingPage(instrument);
    const StaffGeometry& geometry = staffGeometry(instrument);

    if (modeButtons) {
        QObject::connect(board, SIGNAL(traningSelected()), page, SLOT(slotSetTraningMode()), Qt::DirectConnection);
        QObject::connect(board, SIGNAL(findNoteSelected()), page, SLOT(slotSetFindNoteMode()),
                         Qt::DirectConnection);
        QObject::connect(staff, SIGNAL(needNextNote()), board, SLOT(slotNextNote()), Qt::DirectConnection);
        QObject::connect(staff, SIGNAL(trainingStarted(bool)), board, SLOT(slotSetInTraining(bool)),
                         Qt::DirectConnection);

        staff->setFirstLine(geometry.firstLine);
        staff->setLinesCount(geometry.linesCount);
        staff->setLinesOffset(geometry.linesOffset);
        staff->setScale(geometry.scale);
        if (geometry.hideBassStaff)
            staff->setHideBassStaff(true);
        if (geometry.hideTrebleStaff)
            staff->setHideTrebleStaff(true);
    }
    staff->setInstrument(QString::fromLatin1(geometry.instrument));
    if (names.staffName)
        staff->setObjectName(QString::fromLatin1(names.staffName));

    QMWidgets::Label* right = sideLabel(names.rightLabel, names.rightPicture);
    QMWidgets::Label* left = sideLabel(names.leftLabel, names.leftPicture);

    QObject::connect(staff, SIGNAL(noteChanged(QString, int)), board, SLOT(slotSetNote(QString, int)),
                     Qt::DirectConnection);
    QObject::connect(board, SIGNAL(noteChanged(QString, int)), staff, SLOT(slotShowNote(QString, int)),
                     Qt::DirectConnection);

    auto* row = new QHBoxLayout;
    row->addWidget(left);
    row->addWidget(staff);
    row->addWidget(right);
    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(row);
    layout->addWidget(board);
    page->setLayout(layout);

    if (modeButtons)
        QMetaObject::invokeMethod(page, "slotSetFindNoteMode", Qt::DirectConnection);

    // The board reads its picture and each note's overlay through Qt's
    // picture cache, and the page decodes pictures of megabytes.
    QMViewer::PictureMemoryRelease::attach(page);
}

void requestFindNoteMode(QWidget* page, DecoratedNotesWidget* staff, QWidget* board)
{
    if (!staff->isTrainingRunning()) {
        staff->slotSetFindNoteMode();
        return;
    }
    // The guitar's board is a class of its own, not a framework board.
    if (auto* framework = qobject_cast<BoardBase*>(board))
        framework->checkTrainingButton();
    else if (auto* guitar = qobject_cast<GuitarBoard*>(board))
        guitar->checkTrainingButton();
    QMWidgets::MMessageBox::information(
        page, QCoreApplication::translate(page->metaObject()->className(), "Info"),
        QCoreApplication::translate(page->metaObject()->className(),
                                    "Please, stop the training to be able to do other actions."),
        QMessageBox::Ok);
}

QScrollArea* noteFindingArea(const QWidget* mainPage)
{
    return mainPage->findChild<QScrollArea*>(QStringLiteral("NoteFindingArea"), Qt::FindDirectChildrenOnly);
}

void layOutNoteFindingMainPage(BaseMainPage* mainPage, const QString& instrument, QWidget* findingPage)
{
    mainPage->setObjectName(QString::fromLatin1(noteFindingPage(instrument).mainPageName));
    // The staff and the board keep their least sizes: a window fitted to a
    // smaller screen (1920 x 1080 at 200 %) scrolls the page instead of
    // laying the board over the staff, which it did when the layout was
    // given less than their minimums.
    auto* area = new QScrollArea;
    area->setObjectName(QStringLiteral("NoteFindingArea"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(findingPage);
    // The host's background shows through, as it did around the page.
    area->viewport()->setAutoFillBackground(false);
    findingPage->setAutoFillBackground(false);
    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(mainPage->promoMenuBar());
    layout->addWidget(area);
    mainPage->setLayout(layout);
}

} // namespace QMMusic
