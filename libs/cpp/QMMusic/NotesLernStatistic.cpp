/*
 * Keeps two separate records of a run, the totals held by the bar and a map of results by key, and
 * opens the report from the map. Counting an answer does not touch the map, so the owner has to
 * call addResult() as well as incRight() or incWrong(). A reset empties both.
 */
#include "NotesLernStatistic.h"

#include "NotesLernBar.h"
#include "NotesLernReportDialog.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace QMMusic {

NotesLernStatistic::NotesLernStatistic(QWidget* parent)
    : QFrame(parent)
{
    reportButton = new QPushButton(tr("Full Report"));
    bar = new NotesLernBar(nullptr);
    rightLabel = new QLabel;
    wrongLabel = new QLabel;

    reportButton->setObjectName("PushButton");
    reportButton->setMinimumHeight(32);
    connect(reportButton, SIGNAL(clicked()), this, SLOT(slotShowReport()), Qt::DirectConnection);

    auto* counts = new QBoxLayout(QBoxLayout::LeftToRight);
    counts->setContentsMargins(2, 2, 2, 2);
    counts->setSpacing(1);
    counts->addWidget(rightLabel);
    counts->addStretch(1);
    counts->addWidget(reportButton);
    counts->addStretch(1);
    counts->addWidget(wrongLabel);

    auto* layout = new QBoxLayout(QBoxLayout::TopToBottom);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(1);
    layout->addStretch(1);
    layout->addLayout(counts);
    layout->addWidget(bar);
    setLayout(layout);

    // Has to come last, as it writes to the labels and reads the bar created above.
    updateLabels();
}

NotesLernStatistic::~NotesLernStatistic() = default;

void NotesLernStatistic::incRight()
{
    bar->incRight();
    updateLabels();
}

void NotesLernStatistic::incWrong()
{
    bar->incWrong();
    updateLabels();
}

int NotesLernStatistic::rightCount() const { return bar->right(); }
int NotesLernStatistic::wrongCount() const { return bar->wrong(); }

// A key at (2, 1) given (0, 1) ends at (2, 2). The totals in the bar stay as they are.
void NotesLernStatistic::addResult(const QString& key, const QPoint& result)
{
    auto it = resultsByKey.find(key);
    if (it == resultsByKey.end())
        resultsByKey.insert(key, result);
    else
        *it += result;
}

void NotesLernStatistic::reset()
{
    bar->reset();
    resultsByKey.clear();
    updateLabels();
}

void NotesLernStatistic::updateLabels()
{
    rightLabel->setText("<FONT COLOR='green'>Right:" + QString::number(bar->right()) + "</FONT>");
    wrongLabel->setText("<FONT COLOR='red'>Wrong:" + QString::number(bar->wrong()) + "</FONT>");
    // The bar's own counting methods do not repaint it, so a changed count shows up through this
    // call.
    bar->update();
}

QMap<QString, QPoint> NotesLernStatistic::results() const { return resultsByKey; }

void NotesLernStatistic::slotShowReport()
{
    // The panel may go while the report is open (its window closes under
    // the nested loop); a guarded pointer keeps the clean-up from touching a
    // dialog its parent already deleted.
    QPointer<NotesLernReportDialog> report = new NotesLernReportDialog(resultsByKey, this);
    report->exec();
    // This panel may itself be gone after exec(), so no member may be used from here on. Deleting
    // a null pointer does nothing.
    delete report.data();
}

} // namespace QMMusic
