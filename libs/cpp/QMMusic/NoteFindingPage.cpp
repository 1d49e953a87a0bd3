#include "NoteFindingPage.h"

#include "BaseMainPage.h"
#include "BoardBase.h"
#include "DecoratedNotesWidget.h"
#include "GuitarBoard.h"
#include "StaffGeometry.h"

#include <QMWidgets/Label.h>
#include <QMWidgets/MMessageBox.h>

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPixmap>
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

QMWidgets::Label* sideLabel(const char* name, const QPixmap& picture)
{
    auto* label = new QMWidgets::Label(nullptr);
    label->setObjectName(QString::fromLatin1(name));
    label->setFillMode(1);
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    label->setPixmap(picture);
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

    const QPixmap rightPicture(QString::fromLatin1(names.rightPicture));
    const QPixmap leftPicture(QString::fromLatin1(names.leftPicture));
    QMWidgets::Label* right = sideLabel(names.rightLabel, rightPicture);
    QMWidgets::Label* left = sideLabel(names.leftLabel, leftPicture);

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

void layOutNoteFindingMainPage(BaseMainPage* mainPage, const QString& instrument, QWidget* findingPage)
{
    mainPage->setObjectName(QString::fromLatin1(noteFindingPage(instrument).mainPageName));
    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(mainPage->promoMenuBar());
    layout->addWidget(findingPage);
    mainPage->setLayout(layout);
}

} // namespace QMMusic
