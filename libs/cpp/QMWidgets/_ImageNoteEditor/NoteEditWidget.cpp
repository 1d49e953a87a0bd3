#include <QMWidgets/_ImageNoteEditor/NoteEditWidget.h>

#include <QMWidgets/App.h>
#include <QMWidgets/Styling.h>

#include <QHBoxLayout>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace QMWidgets {

namespace {

constexpr qreal kSmallestPointSize = 1;

QPushButton* makeFlatButton(QWidget* parent, const char* objectName, const QString& toolTip)
{
    auto* button = new QPushButton(parent);
    button->setFlat(true);
    button->setObjectName(QString::fromLatin1(objectName));
    setToolTipAndAccessibleName(button, toolTip);
    return button;
}

} // namespace

NoteEditWidget::NoteEditWidget(QWidget* parent)
    : QWidget(parent)
{
    // Save dialogs of the annotation tools start in the user's own folder.
    if (App* app = App::instance())
        app->setLastSaveFolderFromFile(app->userFilesFolder(true));

    setObjectName("NoteEditWidget");
    m_accept = makeFlatButton(this, "NoteEditWidgetAccept", tr("Accept"));
    m_cancel = makeFlatButton(this, "NoteEditWidgetReject", tr("Cancel"));
    QPushButton* increase = makeFlatButton(this, "NoteEditWidgetInc", tr("Increase"));
    QPushButton* decrease = makeFlatButton(this, "NoteEditWidgetDec", tr("Decrease"));

    connect(increase, &QPushButton::clicked, this, &NoteEditWidget::slotIncrease);
    connect(decrease, &QPushButton::clicked, this, &NoteEditWidget::slotDecrease);
    connect(m_cancel, &QPushButton::clicked, this, &NoteEditWidget::cancelClicked);
    connect(m_accept, &QPushButton::clicked, this, &NoteEditWidget::okClicked);

    m_textEdit = new QTextEdit(this);
    m_textEdit->setAttribute(Qt::WA_TranslucentBackground);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    buttons->addWidget(m_accept);
    buttons->addWidget(m_cancel);
    buttons->addStretch(1);
    buttons->addWidget(increase);
    buttons->addWidget(decrease);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_textEdit);
    column->addLayout(buttons);
}

void NoteEditWidget::showEditor()
{
    show();
    m_textEdit->show();
    m_accept->show();
    m_cancel->show();
    m_textEdit->setFocus(Qt::OtherFocusReason);
}

void NoteEditWidget::hideEditor()
{
    hide();
    m_textEdit->hide();
    m_accept->hide();
    m_cancel->hide();
}

QTextEdit* NoteEditWidget::textEdit() const { return m_textEdit; }

qreal NoteEditWidget::fontPointSize() const { return m_textEdit->fontPointSize(); }

void NoteEditWidget::slotIncrease() { changePointSize(5); }

void NoteEditWidget::slotDecrease() { changePointSize(-5); }

void NoteEditWidget::changePointSize(int delta)
{
    m_textEdit->selectAll();
    const qreal size = m_textEdit->currentFont().pointSizeF();
    // A size of zero or less is no size at all: the text would fall back to
    // the default and grow on Decrease. One point is as small as it gets.
    m_textEdit->setFontPointSize(std::max<qreal>(kSmallestPointSize, size + delta));
}

} // namespace QMWidgets
