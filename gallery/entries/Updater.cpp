#include "../GalleryEntry.h"

#include <QMWidgets/UpdateIndicationDialog.h>
#include <QMWidgets/Updater.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

// The update check against the configured check page, run once as the
// entry opens and again on request; the check ends in a dialog (or, silent,
// only when a newer build exists) within ten seconds.
namespace {

QWidget* updater()
{
    auto* page = new QWidget;
    page->setObjectName("GalleryUpdaterPage");
    auto* layout = new QVBoxLayout(page);
    auto* link = new QLineEdit(QMWidgets::Updater().updatesCheckLink());
    auto* silent = new QCheckBox(QObject::tr("Silent (report only a newer build)"));
    auto* check = new QPushButton(QObject::tr("Check for updates"));
    auto* notice = new QPushButton(QObject::tr("Show the self-closing notice"));
    auto* result = new QLabel;
    layout->addWidget(new QLabel(QObject::tr("Update check page:")));
    layout->addWidget(link);
    layout->addWidget(silent);
    layout->addWidget(check);
    layout->addWidget(notice);
    layout->addWidget(result);
    layout->addStretch(1);

    QObject::connect(check, &QPushButton::clicked, page, [link, silent, check, result] {
        check->setEnabled(false);
        result->setText(QObject::tr("Checking..."));
        QMWidgets::Updater updater(silent->isChecked());
        updater.setUpdatesCheckLink(link->text());
        // The host may be closed while the check runs.
        QPointer<QLabel> guard(result);
        updater.slotUpdate();
        Gallery::status("slotUpdate() returned");
        if (!guard)
            return;
        result->setText(QObject::tr("The check has ended."));
        check->setEnabled(true);
    });
    QObject::connect(notice, &QPushButton::clicked, page, [page] {
        auto* dialog = new QMWidgets::UpdateIndicationDialog(page);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setText(QObject::tr("Looking for updates; this closes itself in 10 s."));
        QObject::connect(dialog, &QDialog::accepted, [] { Gallery::status("The notice accepted itself"); });
        dialog->show();
    });
    QTimer::singleShot(300, check, &QPushButton::click);
    page->resize(460, 220);
    return page;
}

} // namespace

GALLERY_ENTRY("updater", "Check for updates", updater, false);
