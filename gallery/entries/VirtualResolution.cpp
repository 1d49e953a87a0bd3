/*
 * Shows one sample page twice, in two windows that are linked only by their lifetime. SamplePage
 * takes the HybridWidget it should control and adds a row of buttons for it, or takes null and
 * stays plain. createVirtualResolution builds both windows, shows the simulator itself and returns
 * just the hybrid one, whose destruction then removes the simulator.
 */
#include "../GalleryEntry.h"

#include <QMWidgets/HybridWidget.h>
#include <QMWidgets/MobileSimulator.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

// A sample page laid out for a large screen, shown in a HybridWidget with
// buttons to switch between normal and virtual resolution mode, to go full
// screen and to open the settings dialog; beside it the same page in a
// MobileSimulator, styled by the host through its object name.
namespace {

class SamplePage : public QWidget
{
public:
    explicit SamplePage(QMWidgets::HybridWidget* hybrid)
    {
        setObjectName("GallerySamplePage");
        auto* title = new QLabel(QObject::tr("Chord practice planner"));
        QFont big = title->font();
        // Scales the default size, so a 10 point font becomes 18 points.
        big.setPointSizeF(big.pointSizeF() * 1.8);
        big.setBold(true);
        title->setFont(big);

        auto* grid = new QGridLayout;
        const QStringList days = {QObject::tr("Mon"), QObject::tr("Tue"), QObject::tr("Wed"), QObject::tr("Thu"),
                                  QObject::tr("Fri")};
        const QStringList chords = {"G", "C", "D7", "Em", "Am"};
        for (int d = 0; d < days.size(); ++d) {
            auto* day = new QLabel(days[d]);
            day->setObjectName("GalleryPlainText");
            day->setAlignment(Qt::AlignCenter);
            grid->addWidget(day, 0, d);
            for (int r = 0; r < 3; ++r) {
                // Steps of two through five chords give each day three different ones: day 0 takes
                // indexes 0, 2, 4 (G, D7, Am), and day 4 takes 4, 1, 3 (Am, C, Em).
                auto* cell = new QLabel(chords[(d + r * 2) % chords.size()]);
                cell->setAlignment(Qt::AlignCenter);
                cell->setMinimumSize(60, 40);
                // The hue must stay below 360. Five days reach at most 4 * 50 + 2 * 20 = 240; the
                // modulo matters once days are added, as day 7, row 1 would give 370 and wraps to
                // 10.
                cell->setStyleSheet(QStringLiteral("background:%1; color:white; border-radius:6px;")
                                        .arg(QColor::fromHsv((d * 50 + r * 20) % 360, 140, 170).name()));
                // Row 0 holds the day names, so the chords start one row lower.
                grid->addWidget(cell, r + 1, d);
            }
        }

        auto* subtitle = new QLabel(QObject::tr("Three chords a day, five days a week."));
        title->setObjectName("GalleryPlainText");
        subtitle->setObjectName("GalleryPlainText");
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(title);
        layout->addWidget(subtitle);
        layout->addLayout(grid, 1);

        // With a null hybrid there is nothing to switch, and the row is left out.
        if (hybrid) {
            auto* virtualButton = new QPushButton(QObject::tr("Virtual resolution"));
            auto* normalButton = new QPushButton(QObject::tr("Normal"));
            auto* fullButton = new QPushButton(QObject::tr("Full screen"));
            fullButton->setCheckable(true);
            auto* settingsButton = new QPushButton(QObject::tr("Settings..."));
            auto* buttons = new QHBoxLayout;
            buttons->addWidget(virtualButton);
            buttons->addWidget(normalButton);
            buttons->addWidget(fullButton);
            buttons->addWidget(settingsButton);
            buttons->addStretch(1);
            layout->addLayout(buttons);
            // Naming hybrid as the context object ends the connection when it is destroyed, so the
            // captured pointer is not used after that.
            connect(virtualButton, &QPushButton::clicked, hybrid,
                    [hybrid] { hybrid->slotSetVirtualResolutionMode(true); });
            connect(normalButton, &QPushButton::clicked, hybrid,
                    [hybrid] { hybrid->slotSetVirtualResolutionMode(false); });
            connect(fullButton, &QPushButton::toggled, hybrid, &QMWidgets::HybridWidget::slotShowFullScreenMode);
            connect(settingsButton, &QPushButton::clicked, hybrid, &QMWidgets::HybridWidget::slotShowSettingsDialog);
        }
    }
};

QWidget* createVirtualResolution()
{
    auto* hybrid = new QMWidgets::HybridWidget;
    hybrid->addWidget(new SamplePage(hybrid));
    hybrid->setWindowTitle(QObject::tr("Virtual resolution"));
    hybrid->resize(640, 400);

    // The same page in a simulator window, which goes with the hybrid one.
    auto* simulator = new QMWidgets::MobileSimulator;
    // A widget has one parent at a time, so the simulator needs a second SamplePage of its own.
    simulator->setWidget(new SamplePage(nullptr));
    simulator->setWindowTitle(QObject::tr("Mobile simulator"));
    simulator->setAttribute(Qt::WA_DeleteOnClose);
    simulator->resize(380, 420);
    simulator->move(700, 60);
    // The user may close the simulator first, which deletes it through WA_DeleteOnClose. The
    // QPointer then reads null and the delete below does nothing; a plain pointer would be deleted
    // twice.
    const QPointer<QMWidgets::MobileSimulator> watched(simulator);
    QObject::connect(hybrid, &QObject::destroyed, [watched] { delete watched.data(); });
    simulator->show();
    return hybrid;
}

} // namespace

GALLERY_ENTRY("virtual-resolution", "Virtual resolution", createVirtualResolution);
