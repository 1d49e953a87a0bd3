/*
 * Builds and runs an information window with two views that share one layout: a logo with product
 * details, and the legal notices. The constructor creates the widgets of both and leaves the
 * notices hidden; the legal button then swaps the views, and Ok closes the window and puts the
 * first view back. No separate flag records the current view, which is read from whether the logo
 * is hidden. The helpers above the class recolour links that contrast too little with their
 * background.
 */
#include "AboutDialog.h"

#include "App.h"
#include "DialogLayout.h"
#include "MakerAddresses.h"
#include "Styling.h"
#include "WindowFit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <cmath>

namespace QMWidgets {

namespace {

// WCAG's relative luminance and contrast ratio.
double luminance(const QColor& colour)
{
    // Undoes the sRGB gamma, so that the weighted sum below is taken over linear light. The
    // weights add up to 1, which gives 0 for black and 1 for white.
    const auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

// The order of the colours does not matter, and the 0.05 keeps the divisor above zero for black.
// White on black gives 1.05 / 0.05 = 21, equal colours give 1.
double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

// Links in the palette's link colour, unless that is hard to read on the
// background (the default dark blue on the info text's black): then a light
// blue on a dark background, a dark one on a light background.
void keepLinksReadable(QWidget* widget, const QColor& background)
{
    QPalette palette = widget->palette();
    // Pure blue has luminance 0.0722, so on black it reaches only 0.1222 / 0.05, about 2.4, and is
    // replaced.
    if (contrast(palette.color(QPalette::Link), background) >= 4.5)
        return;
    // Near 0.18 white and black contrast about equally with the background: 1.05 / 0.23 and 0.23 /
    // 0.05 are both about 4.6.
    const bool dark = luminance(background) < 0.18;
    const QColor link = dark ? QColor(0x80, 0xd0, 0xff) : QColor(0x00, 0x3c, 0xa0);
    palette.setColor(QPalette::Link, link);
    palette.setColor(QPalette::LinkVisited, link);
    widget->setPalette(palette);
}

} // namespace

AboutDialog::AboutDialog(QWidget* parent)
    : QDialog(parent)
{
    WindowFit::keepOnScreen(this);
    setObjectName("AboutDialog");
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::CustomizeWindowHint);
    setWindowTitle(QCoreApplication::applicationName() + tr(" Info"));

    // The picture itself comes from the style sheet rule for "LogoLabel".
    m_logoLabel = new QLabel;
    m_logoLabel->setObjectName("LogoLabel");
    m_logoLabel->setFixedSize(290, 290);
    m_logoLabel->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    m_logoLabel->setLineWidth(5);
    m_logoLabel->setAutoFillBackground(true);

    m_legalButton = new QPushButton(tr("&Legal Notices"));
    auto* okButton = new QPushButton(tr("&Ok"));
    stylePushButton(m_legalButton);
    stylePushButton(okButton);
    connect(m_legalButton, &QPushButton::clicked, this, &AboutDialog::slotLegalNoticesClicked);
    connect(okButton, &QPushButton::clicked, this, &AboutDialog::slotOkClicked);

    m_infoLabel = new QLabel;
    m_legalBrowser = new QTextBrowser;
    m_legalBrowser->hide();
    m_legalBrowser->setReadOnly(true);
    m_legalBrowser->setOpenExternalLinks(true);

    m_infoLabel->setStyleSheet("background: black;");
    m_infoLabel->setOpenExternalLinks(true);
    // The background is passed by hand and has to match the colour in the style sheet set above.
    keepLinksReadable(m_infoLabel, Qt::black);

    App* app = App::instance();
    const QDate built = app->buildDate();
    const QString site = MakerAddresses::site;
    QString siteWithoutScheme = site;
    // Removes only a leading scheme with its "://"; an address without one stays as it is.
    siteWithoutScheme.remove(QRegularExpression("^[a-zA-Z][a-zA-Z0-9+.-]*://"));

    QString info = "<BODY BGCOLOR=#000000><FONT COLOR=#00A0E0 SIZE=2><CENTER>";
    info += QCoreApplication::applicationName();
    info += " v" + QCoreApplication::applicationVersion();
    info += " Build: " + built.toString("dd.MM.yyyy");
    info += "<BR>" + QString(QChar(0x00A9)) + " " + QString::number(built.year()) + " "
            + QCoreApplication::organizationName() + "<BR>";
    if (app->isPromotionFree())
        info += siteWithoutScheme + "<BR>";
    else
        info += "<a HREF=\"" + site + "\">" + siteWithoutScheme + "</a><BR>";
    info += "<IMG SRC=\":/pix/halvorylogo.png\"></CENTER>";
    m_infoLabel->setText(info);
    m_infoLabel->setFixedHeight(85);

    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(5);
    layout->addLayout(centredRow(m_logoLabel));
    layout->addWidget(m_infoLabel);
    layout->addWidget(m_legalBrowser);
    layout->addLayout(centredRow(m_legalButton));
    layout->addLayout(centredRow(okButton));
    // The widgets in the layout were created without a parent; this makes the dialog their owner.
    setLayout(layout);

    okButton->setFocus(Qt::OtherFocusReason);
}

AboutDialog::~AboutDialog() = default;

void AboutDialog::showNormalView(bool restore)
{
    // Taken before any widget is shown or hidden, since the layout may ask for another size
    // afterwards.
    const int w = width();
    const int h = height();
    m_infoLabel->setVisible(restore);
    m_logoLabel->setVisible(restore);
    m_legalBrowser->setVisible(!restore);
    if (restore) {
        m_legalButton->setText(tr("&Legal Notices"));
    } else {
        m_legalButton->setText(tr("&Hide"));
        m_legalBrowser->setHtml("<BODY><CENTER>" + App::instance()->legalNotice() + "</CENTER></BODY>");
        // Whatever background a style sheet gave the browser.
        m_legalBrowser->ensurePolished();
        QWidget* page = m_legalBrowser->viewport();
        keepLinksReadable(m_legalBrowser, page->palette().color(page->backgroundRole()));
    }
    // The swap never resizes the window.
    setFixedSize(w, h);
}

void AboutDialog::slotLegalNoticesClicked()
{
    // A hidden logo means the notices are showing, so the same button leads back.
    showNormalView(m_logoLabel->isHidden());
}

void AboutDialog::slotOkClicked()
{
    // Closing first keeps the swap out of sight, and a later showing starts with the logo again.
    close();
    showNormalView(true);
}

} // namespace QMWidgets
