/*
 * Builds a page with two exclusive-choice widgets, each beside a label that names the current
 * choice, and registers it with the gallery. One helper makes the buttons of both groups, so they
 * share a look and a size. The note label is written by each button's own click, while the tool
 * label reads the box's tool tip back whenever the box signals a click. The tool box gets its
 * buttons and a current one before that label is first filled.
 */
#include "../GalleryEntry.h"

#include <QMWidgets/RadioBox.h>
#include <QMWidgets/UltraRadioBox.h>

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

// The two ways of offering one choice: a RadioBox of three picture buttons
// (note values) and an UltraRadioBox whose popup lists the other tools. The
// host makes the buttons and their pictures and sizes them before handing
// them over, as the ultra box takes its size from them.
namespace {

// The picture name is completed to a resource path, so "half" loads :/radio/half.png. The button
// comes back without a parent, and the caller has to place it.
QToolButton* pictureButton(const QString& picture, const QString& toolTip)
{
    auto* button = new QToolButton;
    button->setIcon(QIcon(QStringLiteral(":/radio/%1.png").arg(picture)));
    button->setIconSize(QSize(40, 40));
    // The 40 pixel icon sits in a 52 pixel square, which leaves 6 pixels on each side for the
    // raised edge.
    button->setFixedSize(52, 52);
    button->setToolTip(toolTip);
    button->setAccessibleName(toolTip);
    button->setAutoRaise(true);
    return button;
}

class RadioBoxesPage : public QWidget
{
public:
    RadioBoxesPage()
    {
        setObjectName("GalleryRadioBoxes");
        setWindowTitle(QObject::tr("Radio boxes"));

        auto* noteChoice = new QLabel(QObject::tr("Chosen: none"));
        auto* noteBox = new QMWidgets::RadioBox(QBoxLayout::LeftToRight);
        const QList<QPair<QString, QString>> notes = {
            {"whole", QObject::tr("Whole note")}, {"half", QObject::tr("Half note")}, {"quarter", QObject::tr("Quarter note")}};
        for (const auto& note : notes) {
            QToolButton* button = pictureButton(note.first, note.second);
            noteBox->addButton(button);
            // The lambda outlives both the loop and the list that note refers into, so it needs a
            // copy of its own.
            const QString name = note.second;
            connect(button, &QToolButton::clicked, noteChoice, [noteChoice, name] {
                noteChoice->setText(QObject::tr("Chosen: %1").arg(name));
            });
        }

        auto* toolChoice = new QLabel;
        auto* toolBox = new QMWidgets::UltraRadioBox;
        const QList<QPair<QString, QString>> tools = {{"pencil", QObject::tr("Pencil")},
                                                      {"brush", QObject::tr("Brush")},
                                                      {"marker", QObject::tr("Marker")},
                                                      {"eraser", QObject::tr("Eraser")}};
        QToolButton* first = nullptr;
        for (const auto& tool : tools) {
            // The caption is handed to the box together with the button, not set as the button's
            // tool tip.
            QToolButton* button = pictureButton(tool.first, QString());
            toolBox->addButton(button, tool.second);
            if (!first)
                first = button;
        }
        toolBox->setCurrentButton(first);
        // It takes no arguments and asks the box itself, so one lambda serves both the signal and
        // the direct call below.
        const auto showTool = [toolBox, toolChoice] {
            toolChoice->setText(QObject::tr("Current tool: %1").arg(toolBox->toolTip()));
        };
        connect(toolBox, &QMWidgets::UltraRadioBox::buttonClicked, this, showTool);
        connect(toolBox, &QMWidgets::UltraRadioBox::actionPerformed, this,
                [] { Gallery::status(QObject::tr("The ultra radio box was pressed")); });
        // The current button was set before the signal was connected, so the label has to be
        // filled once by hand.
        showTool();

        auto* noteRow = new QHBoxLayout;
        noteRow->addWidget(noteBox);
        noteRow->addSpacing(16);
        noteRow->addWidget(noteChoice, 1);
        auto* toolRow = new QHBoxLayout;
        toolRow->addWidget(toolBox);
        toolRow->addSpacing(16);
        toolRow->addWidget(toolChoice, 1);

        // The boxes and labels were made without a parent; adding their rows to this layout makes
        // them children of the page, which then deletes them.
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(QObject::tr("RadioBox: the last clicked button alone is checked")));
        layout->addLayout(noteRow);
        layout->addSpacing(20);
        layout->addWidget(new QLabel(QObject::tr("UltraRadioBox: press it to choose among the other tools")));
        layout->addLayout(toolRow);
        layout->addStretch(1);
        resize(460, 260);
    }
};

} // namespace

GALLERY_ENTRY("radio-boxes", "Radio boxes", [] { return new RadioBoxesPage; });
