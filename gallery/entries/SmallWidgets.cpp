/*
 * Builds one scrolling form that shows each widget in a labelled row, and registers it.
 * smallWidgets makes the simple rows itself and calls a helper for those that need several widgets
 * or more wiring; each helper returns a widget without a parent, which the form adopts. What the
 * widgets report reaches the status line through lambdas connected to their signals. The progress
 * row is the one driven over time, by a timer that lives and dies with the row.
 */
#include "../GalleryEntry.h"

#include <QMWidgets/AdvancedLabel.h>
#include <QMWidgets/AniSwitch.h>
#include <QMWidgets/CenterFilter.h>
#include <QMWidgets/CheckButton.h>
#include <QMWidgets/ComboProgress.h>
#include <QMWidgets/CommunityButton.h>
#include <QMWidgets/DateWidget.h>
#include <QMWidgets/EmailEdit.h>
#include <QMWidgets/MakerAddresses.h>
#include <QMWidgets/MenuButton.h>
#include <QMWidgets/NativeWebView.h>
#include <QMWidgets/NoScreenShotWidget.h>
#include <QMWidgets/SearchFilter.h>

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>

// The kit's small widgets side by side; what each reports goes to the
// status line. The centred box is a child centred by the filter when shown.
namespace {

// A run of the progress widget: ten steps of 10 % every 300 ms, which the
// stop button can cut short.
void startRun(QMWidgets::ComboProgress* progress, QTimer* timer)
{
    progress->label()->setText("Running...");
    // Each tick counts on from the widget's value, so it goes back to 0 before the timer starts.
    // Starting a timer that already runs restarts it, so pressing Start in mid-run begins again
    // instead of running twice.
    progress->slotSetProgress(0);
    timer->start();
}

// A row of the page: its widgets side by side, with no margin of its own.
QHBoxLayout* rowLayout(QWidget* row)
{
    auto* layout = new QHBoxLayout(row);
    // Default margins would indent these rows against the form rows that hold a single widget.
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

QWidget* progressRow()
{
    auto* row = new QWidget;
    QHBoxLayout* layout = rowLayout(row);
    auto* progress = new QMWidgets::ComboProgress;
    progress->label()->setText("Press Start");
    progress->setMinimumWidth(220);
    auto* start = new QPushButton("Start");
    // As a child of the row the timer ends with it, so no tick can reach a progress widget that is
    // gone.
    auto* timer = new QTimer(row);
    timer->setInterval(300);
    QObject::connect(timer, &QTimer::timeout, [progress, timer] {
        // The stop is looked for before the next step is taken, so it shows at the following tick,
        // up to about 300 ms after the press, and the run advances no further.
        if (progress->isStopped()) {
            timer->stop();
            progress->label()->setText(QString("Stopped at %1 %").arg(progress->value()));
            Gallery::status("ComboProgress: stopped");
            return;
        }
        // From 0 the ticks set 10, 20 and so on; the tenth sets 100 and stops the timer, about
        // three seconds after the start.
        const int next = progress->value() + 10;
        progress->slotSetProgress(next);
        if (next >= 100) {
            timer->stop();
            progress->label()->setText("Done");
            Gallery::status("ComboProgress: finished");
        }
    });
    QObject::connect(start, &QPushButton::clicked, [progress, timer] { startRun(progress, timer); });
    layout->addWidget(progress, 1);
    layout->addWidget(start);
    return row;
}

QWidget* tilesRow()
{
    auto* row = new QWidget;
    QHBoxLayout* layout = rowLayout(row);
    const QPixmap picture(":/graphics/sample.png");
    // Each entry pairs a caption with an image margin, so the tiles show different combinations of
    // the two at one fixed size.
    const struct { const char* caption; int margin; } tiles[] = { {"Sample", 4}, {"", 10}, {"A longer caption that wraps", 0} };
    for (const auto& t : tiles) {
        auto* tile = new QMWidgets::AdvancedLabel;
        tile->setFixedSize(100, 70);
        tile->setPixmap(picture);
        tile->setImageMargin(t.margin);
        tile->setText(t.caption);
        // The first character tells whether there is a caption at all. The substitute text is for
        // the status line alone; the tile keeps its empty caption.
        const QString caption = *t.caption ? QString(t.caption) : QString("(no caption)");
        QObject::connect(tile, &QMWidgets::AdvancedLabel::clicked, [caption] { Gallery::status("AdvancedLabel clicked: " + caption); });
        layout->addWidget(tile);
    }
    layout->addStretch(1);
    return row;
}

QWidget* buttonsRow()
{
    auto* row = new QWidget;
    QHBoxLayout* layout = rowLayout(row);
    auto* community = new QMWidgets::CommunityButton;
    community->setObjectName("GalleryCommunityButton");
    community->setText("Community");
    // The gallery's own sample pages, on the maker's example domain.
    const QString site = QString::fromLatin1(QMWidgets::MakerAddresses::site);
    community->setFaceBookUrl(site + "/community/friends");
    community->setYouTubeUrl(site + "/community/videos");
    community->setTwitterUrl(site + "/community/messages");
    community->setXingUrl(site + "/community/business");
    community->setMoiMirUrl(site + "/community/world");
    layout->addWidget(community);
    auto* menu = new QMWidgets::MenuButton;
    menu->setObjectName("GalleryMenuButton");
    // The button is given no text here, so this name is what a screen reader can announce.
    menu->setAccessibleName(QObject::tr("Menu"));
    menu->setFixedSize(56, 48);
    QObject::connect(menu, &QPushButton::clicked, [] { Gallery::status("MenuButton clicked"); });
    layout->addWidget(menu);
    layout->addStretch(1);
    return row;
}

QWidget* dateRow()
{
    auto* row = new QWidget;
    QHBoxLayout* layout = rowLayout(row);
    auto* date = new QMWidgets::DateWidget(0);
    // The date is read back from the widget when the signal arrives, so the lambda needs nothing
    // from the signal's arguments.
    QObject::connect(date, &QMWidgets::DateWidget::dataChanged, [date] {
        Gallery::status(QString("DateWidget: day %1, month %2, year %3").arg(date->day()).arg(date->month()).arg(date->year()));
    });
    auto* dayOnly = new QPushButton("Day only");
    // Only a checkable button emits toggled. Its state goes straight to setDayOnly: true when
    // pressed in, false when let out again.
    dayOnly->setCheckable(true);
    QObject::connect(dayOnly, &QPushButton::toggled, date, &QMWidgets::DateWidget::setDayOnly);
    auto* reset = new QPushButton("Reset");
    QObject::connect(reset, &QPushButton::clicked, date, &QMWidgets::DateWidget::reset);
    layout->addWidget(date, 1);
    layout->addWidget(dayOnly);
    layout->addWidget(reset);
    return row;
}

QWidget* hidingLabel()
{
    auto* hider = new QMWidgets::NoScreenShotWidget("<i>hidden: click another window, then back</i>");
    hider->setMinimumHeight(40);
    auto* inner = new QHBoxLayout(hider);
    inner->setContentsMargins(4, 4, 4, 4);
    auto* secret = new QLineEdit("a secret; type a key to hide it");
    inner->addWidget(secret);
    // By now the layout has made the line edit a child of the hider.
    hider->installKeyFilters();
    return hider;
}

QWidget* webView()
{
    auto* view = new QMWidgets::NativeWebView;
    view->setMinimumHeight(70);
    // Connected before translate is called, so that a finish reported during that call would reach
    // the status line too. The second argument of the signal is ignored.
    QObject::connect(view, &QMWidgets::NativeWebView::loadFinish, [](const QString& url, const QString&) { Gallery::status("loadFinish(" + url + ")"); });
    view->translate(QString::fromLatin1(QMWidgets::MakerAddresses::site), "en", "de");
    return view;
}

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
    // The starting state is set before the connection below, so a signal sent by init would not
    // show up as a user's toggle.
    sw->init(true, true);
    // The bool is formatted as a number, so switching on reports toggled(1) and switching off
    // toggled(0).
    QObject::connect(sw, &QMWidgets::AniSwitch::toggled, [](bool on) { Gallery::status(QString("toggled(%1)").arg(on)); });
    layout->addRow("AniSwitch", sw);

    layout->addRow("SearchFilter", new QMWidgets::SearchFilter);

    auto* frame = new QWidget;
    // With the label at 100 by 50, 201 by 71 pixels remain to be shared out. Both are odd, so the
    // label cannot sit exactly in the middle and one side gets a pixel more.
    frame->setFixedSize(301, 121);
    frame->setObjectName("GalleryCenterFrame");
    auto* centred = new QLabel("centred", frame);
    centred->setFrameShape(QFrame::Box);
    centred->setAlignment(Qt::AlignCenter);
    // The frame has no layout, so nothing else gives the label a size, and its position is left to
    // the filter.
    centred->resize(100, 50);
    // The filter watches the label, not the frame, and is in place before the page is first shown,
    // so it does not miss that first show event.
    centred->installEventFilter(new QMWidgets::CenterFilter(frame));
    layout->addRow("CenterFilter", frame);

    layout->addRow("NoScreenShotWidget", hidingLabel());
    layout->addRow("DateWidget", dateRow());
    layout->addRow("Community, Menu", buttonsRow());
    layout->addRow("ComboProgress", progressRow());
    layout->addRow("AdvancedLabel", tilesRow());
    layout->addRow("NativeWebView", webView());
    // The caller gets the window made around the page, not the page itself.
    return Gallery::scrollingWindow(page);
}

} // namespace

GALLERY_ENTRY("small-widgets", "Small widgets", smallWidgets);
