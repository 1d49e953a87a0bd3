#include "../GalleryEntry.h"

#include <QMWidgets/AniSwitch.h>
#include <QMWidgets/CenterFilter.h>
#include <QMWidgets/CheckButton.h>
#include <QMWidgets/EmailEdit.h>
#include <QMWidgets/SearchFilter.h>

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

// The kit's small widgets side by side; what each reports goes to the
// status line. The centred box is a child centred by the filter when shown.
namespace {

QWidget* smallWidgets()
{
    auto* page = new QWidget;
    page->setObjectName("GallerySmallWidgets");
    auto* layout = new QFormLayout(page);

    auto* email = new QMWidgets::EmailEdit;
    QObject::connect(email, &QMWidgets::EmailEdit::sendEmail, [](const QString& t) { Gallery::status("sendEmail(" + t + ")"); });
    QObject::connect(email, &QMWidgets::EmailEdit::sendECard, [](const QString& t) { Gallery::status("sendECard(" + t + ")"); });
    layout->addRow("EmailEdit", email);

    auto* check = new QMWidgets::CheckButton;
    check->setText("CheckButton");
    QObject::connect(check, &QMWidgets::CheckButton::onClicked, [] { Gallery::status("onClicked()"); });
    QObject::connect(check, &QMWidgets::CheckButton::offClicked, [] { Gallery::status("offClicked()"); });
    layout->addRow("CheckButton", check);

    auto* sw = new QMWidgets::AniSwitch;
    sw->setFixedSize(100, 30);
    sw->init(true, true);
    QObject::connect(sw, &QMWidgets::AniSwitch::toggled, [](bool on) { Gallery::status(QString("toggled(%1)").arg(on)); });
    layout->addRow("AniSwitch", sw);

    layout->addRow("SearchFilter", new QMWidgets::SearchFilter);

    auto* frame = new QWidget;
    frame->setFixedSize(301, 121);
    frame->setObjectName("GalleryCenterFrame");
    auto* centred = new QLabel("centred", frame);
    centred->setFrameShape(QFrame::Box);
    centred->setAlignment(Qt::AlignCenter);
    centred->resize(100, 50);
    centred->installEventFilter(new QMWidgets::CenterFilter(frame));
    layout->addRow("CenterFilter", frame);
    return page;
}

} // namespace

GALLERY_ENTRY("small-widgets", "Small widgets", smallWidgets);
