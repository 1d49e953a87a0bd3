/*
 * Shows a page with two options and a button that runs a TopWidget modally, then displays the code
 * the run returned. The button's handler reads the options, blocks inside runFrameless while the
 * nested event loop goes on serving the page, and afterwards touches the page again only if it
 * still exists. A timer presses the button once by itself shortly after the page is made.
 */
#include "../GalleryEntry.h"

#include <QMWidgets/TopWidget.h>

#include <QBoxLayout>
#include <QCheckBox>
#include <QIcon>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

// A frameless window with content, run modally in its own loop; the host
// window reports what exec() returned. Its title-bar buttons take their
// pictures from the host's style sheet (host/topwidget.qss).
namespace {

// Blocks until the window is accepted or rejected. The window lives on the stack, so it and its
// content are gone when the code reaches the caller.
int runFrameless(bool overWidget, bool withIcon)
{
    // Without a parent: closing the host meanwhile must not delete it.
    QMWidgets::TopWidget window(overWidget, nullptr);
    window.setObjectName("GalleryFramelessWindow");
    window.setTitle(QObject::tr("Frameless window"));
    if (withIcon)
        window.setIcon(QIcon(":/appicon.png").pixmap(48, 48));
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(16, 12, 16, 12);
    auto* text = new QLabel(QObject::tr("Drag the title to move the window.\n"
                                        "Accept ends the run with 1; Reject, Escape, the close\n"
                                        "button or closing the window end it with 0."));
    text->setObjectName("GalleryFramelessText");
    layout->addWidget(text);
    auto* row = new QHBoxLayout;
    auto* accept = new QPushButton(QObject::tr("Accept"));
    auto* reject = new QPushButton(QObject::tr("Reject"));
    row->addStretch(1);
    row->addWidget(accept);
    row->addWidget(reject);
    layout->addLayout(row);
    // The content layout takes the parentless body under the window, which then deletes it along
    // with the label and buttons.
    window.contentLayout()->addWidget(body);
    QObject::connect(accept, &QPushButton::clicked, &window, &QMWidgets::TopWidget::accept);
    QObject::connect(reject, &QPushButton::clicked, &window, &QMWidgets::TopWidget::reject);
    window.resize(420, 180);
    return window.exec();
}

QWidget* framelessWindow()
{
    auto* page = new QWidget;
    page->setObjectName("GalleryFramelessPage");
    auto* layout = new QVBoxLayout(page);
    auto* overWidget = new QCheckBox(QObject::tr("Content in its own widget (\"TopOverWidget\")"));
    auto* withIcon = new QCheckBox(QObject::tr("With the application's icon in the title"));
    auto* run = new QPushButton(QObject::tr("Run the frameless window"));
    auto* result = new QLabel;
    layout->addWidget(overWidget);
    layout->addWidget(withIcon);
    layout->addWidget(run);
    layout->addWidget(result);
    layout->addStretch(1);
    QObject::connect(run, &QPushButton::clicked, page, [overWidget, withIcon, run, result] {
        // Events still arrive during exec(), so an enabled button could start a second run inside
        // the first.
        run->setEnabled(false);
        // The host may be closed while the window runs.
        QPointer<QLabel> guard(result);
        const int code = runFrameless(overWidget->isChecked(), withIcon->isChecked());
        // The status line is not part of the page, so it is told even when the page has gone.
        Gallery::status(QString("exec() returned %1").arg(code));
        if (!guard)
            return;
        // The label and the button both belong to the page, so the guard on the label answers for
        // the button too.
        result->setText(QObject::tr("exec() returned %1").arg(code));
        run->setEnabled(true);
    });
    // With the button as context, the timer does nothing if the page is deleted within the 300 ms.
    QTimer::singleShot(300, run, &QPushButton::click);
    page->resize(380, 160);
    return page;
}

} // namespace

GALLERY_ENTRY("frameless-window", "Frameless window", framelessWindow, false);
