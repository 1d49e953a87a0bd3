/*
 * Turns the result map into a column of rows in a single pass of the constructor, then adds the Ok
 * button that closes the dialog. Nothing is kept for later, so results that change afterwards need
 * a new dialog.
 */
#include "NotesLernReportDialog.h"

#include <QMWidgets/WindowFit.h>

#include "NotesLernBar.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace QMMusic {

NotesLernReportDialog::NotesLernReportDialog(const QMap<QString, QPoint>& results, QWidget* parent)
    : QDialog(parent)
{
    QMWidgets::WindowFit::keepOnScreen(this);
    setMinimumWidth(300);

    auto* okButton = new QPushButton(tr("&Ok"));
    okButton->setObjectName("PushButton");
    okButton->setFixedHeight(32);
    connect(okButton, SIGNAL(clicked()), this, SLOT(accept()), Qt::DirectConnection);

    // Each entry gets a grid of its own with the entry in row i, so the rows
    // above it in that grid stay empty.
    auto* rows = new QBoxLayout(QBoxLayout::TopToBottom);
    int i = 0;
    for (auto it = results.constBegin(); it != results.constEnd(); ++it, ++i) {
        auto* grid = new QGridLayout;
        auto* bar = new NotesLernBar(nullptr);
        bar->setMinimumWidth(175);
        // A key pressed three times rightly and once wrongly arrives as QPoint(3, 1) and paints
        // its bar 75 percent green.
        bar->setRight(it.value().x());
        bar->setWrong(it.value().y());
        grid->addWidget(new QLabel(it.key()), i, 0);
        grid->addWidget(bar, i, 1);
        grid->addWidget(new QLabel("<FONT COLOR='#00FF00'>" + QString::number(it.value().x()) + "</FONT>"), i, 2);
        grid->addWidget(new QLabel("<FONT COLOR='#FF0000'>" + QString::number(it.value().y()) + "</FONT>"), i, 3);
        rows->addLayout(grid);
    }

    auto* layout = new QBoxLayout(QBoxLayout::TopToBottom);
    layout->addLayout(rows);
    if (results.isEmpty())
        layout->addWidget(new QLabel(tr("<CENTER><H2>No report data is available</H2></CENTER>")));
    layout->addWidget(okButton);
    // Installing the outer layout makes the dialog the parent of the widgets in the nested
    // layouts, so those created without a parent above are deleted with it.
    setLayout(layout);
}

} // namespace QMMusic
