/*
 * Checks the application's own message box: which buttons it shows and in what order, its icon,
 * and what its static calls return. Boxes built directly are inspected without being shown. The
 * static calls block until the box is answered, so a BoxDriver is set up first, whose timer fires
 * inside the box's own event loop and presses the button or key there. Answers are compared as
 * plain numbers, the values of QMessageBox's standard buttons.
 */
#include "AppTestMain.h"

#include <QMWidgets/MMessageBox.h>

#include <QBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <functional>

using QMWidgets::MMessageBox;

namespace {

// The box's buttons in the order they stand in its row.
QStringList buttonTexts(MMessageBox* box)
{
    QStringList texts;
    // The button row is expected as the second item of the box's layout. If it is not a box
    // layout, the marker text makes the comparison fail readably and cannot be mistaken for an
    // empty row.
    auto* row = qobject_cast<QBoxLayout*>(box->layout()->itemAt(1)->layout());
    if (!row)
        return {"<no button row>"};
    for (int i = 0; i < row->count(); ++i) {
        // The stretches at both ends have no widget, so the cast gives null and they are passed
        // over.
        if (auto* button = qobject_cast<QPushButton*>(row->itemAt(i)->widget()))
            texts << button->text();
    }
    return texts;
}

// Finds a button by its exact text and gives null if the box has none.
QPushButton* buttonWithText(MMessageBox* box, const QString& text)
{
    for (QPushButton* b : box->findChildren<QPushButton*>()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

// Waits for the box a static call opens and acts on it like a person would.
class BoxDriver : public QObject
{
public:
    // Must be created before the static call, which does not return until the box is closed.
    explicit BoxDriver(std::function<void(MMessageBox*)> action)
        : m_action(std::move(action))
    {
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            // Null while no modal widget is open, and the cast gives null for one of another
            // class. In both cases the next tick looks again.
            auto* box = qobject_cast<MMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            // Stopped before acting, so the action runs once even if it lets the event loop turn
            // again.
            m_timer.stop();
            seen = box;
            title = box->windowTitle();
            m_action(box);
        });
        m_timer.start();
    }

    // Turns null when the box is destroyed, which is how a test sees that the call has cleaned up.
    QPointer<MMessageBox> seen;
    // Copied while the box is alive, because it is gone by the time the test compares the title.
    QString title;

private:
    std::function<void(MMessageBox*)> m_action;
    QTimer m_timer;
};

} // namespace

class tst_MMessageBox : public QObject
{
    Q_OBJECT

private slots:
    void buttonsStandInFixedOrder_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("yes no") << int(QMessageBox::Yes | QMessageBox::No)
                                << QStringList{"No", "Yes"};
        // 0x414000 is Cancel (0x400000), No (0x10000) and Yes (0x4000) together, passed as a bare
        // number.
        QTest::newRow("yes no cancel") << 0x414000 << QStringList{"Cancel", "No", "Yes"};
        // Ten flags go in and nine buttons come out: Save has no button here and is dropped. The
        // order of the flags has no effect on the row.
        QTest::newRow("all nine and save")
            << int(QMessageBox::NoToAll | QMessageBox::YesToAll | QMessageBox::Ignore
                   | QMessageBox::Retry | QMessageBox::Abort | QMessageBox::Yes | QMessageBox::No
                   | QMessageBox::Cancel | QMessageBox::Ok | QMessageBox::Save)
            << QStringList{"Ok", "Cancel", "No", "Yes", "Abort", "Retry", "Ignore", "YesAll", "NoAll"};
        // With no known flag the row stays empty; no Ok is added in its place.
        QTest::newRow("save only") << int(QMessageBox::Save) << QStringList{};
        QTest::newRow("none") << 0 << QStringList{};
    }

    void buttonsStandInFixedOrder()
    {
        QFETCH(int, buttons);
        QFETCH(QStringList, texts);
        MMessageBox box(4, "Title", "Text", buttons, nullptr);
        QCOMPARE(buttonTexts(&box), texts);
        // These checks run for each button present, so the rows without buttons pass them
        // unexamined.
        for (QPushButton* b : box.findChildren<QPushButton*>()) {
            QCOMPARE(b->objectName(), QString("PushButton"));
            QVERIFY(b->isFlat());
        }
        // Centred between two stretches, laid out in a row on a large screen.
        auto* row = qobject_cast<QBoxLayout*>(box.layout()->itemAt(1)->layout());
        QCOMPARE(row->direction(), QBoxLayout::LeftToRight);
        // The stretches stand first and last even when there is no button between them.
        QVERIFY(row->itemAt(0)->spacerItem());
        QVERIFY(row->itemAt(row->count() - 1)->spacerItem());
    }

    void iconFollowsType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("hasIcon");
        QTest::newRow("information") << 1 << true;
        QTest::newRow("question") << 4 << true;
        // A type without an icon is still accepted, and the box only lacks the picture.
        QTest::newRow("unknown 7") << 7 << false;
    }

    void iconFollowsType()
    {
        QFETCH(int, type);
        QFETCH(bool, hasIcon);
        MMessageBox box(type, "Title", "A long text that wraps", QMessageBox::Ok, nullptr);
        QCOMPARE(box.objectName(), QString("MessageBox"));
        QCOMPARE(box.windowTitle(), QString("Title"));
        QCOMPARE(box.minimumSize(), QSize(300, 200));
        const QList<QLabel*> labels = box.findChildren<QLabel*>();
        QCOMPARE(labels.size(), 2);
        // The order of the two labels is not relied on: the one without text is taken as the icon.
        QLabel* icon = labels[0]->text().isEmpty() ? labels[0] : labels[1];
        QLabel* text = icon == labels[0] ? labels[1] : labels[0];
        QVERIFY(text->wordWrap());
        QCOMPARE(text->text(), QString("A long text that wraps"));
        const QPixmap pixmap = icon->pixmap(Qt::ReturnByValue);
        QCOMPARE(!pixmap.isNull(), hasIcon);
        // The icon's label is 5 pixels larger than its picture each way. Without a picture the
        // size counts as 0 x 0, which leaves 5 x 5.
        if (hasIcon)
            QCOMPARE(icon->size(), pixmap.size() + QSize(5, 5));
        else
            QCOMPARE(icon->size(), QSize(5, 5));
    }

    void staticsReturnTheAnswer_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<QString>("press"); // a button's text, "Escape" or "Close"
        QTest::addColumn<int>("result");
        const int yesNo = QMessageBox::Yes | QMessageBox::No;
        QTest::newRow("question yes") << 4 << yesNo << "Yes" << 16384;
        QTest::newRow("question no") << 4 << yesNo << "No" << 65536;
        // Escape and closing the window both give 0, which is neither button, even though the call
        // below names No as the default.
        QTest::newRow("question escape") << 4 << yesNo << "Escape" << 0;
        QTest::newRow("warning closed") << 2 << yesNo << "Close" << 0;
        QTest::newRow("information ok") << 1 << int(QMessageBox::Ok) << "Ok" << 1024;
        QTest::newRow("critical retry") << 3 << int(QMessageBox::Retry | QMessageBox::Abort)
                                        << "Retry" << 524288;
        QTest::newRow("yes to all") << 4 << int(QMessageBox::YesToAll | QMessageBox::NoToAll)
                                    << "YesAll" << 32768;
        QTest::newRow("no to all") << 4 << int(QMessageBox::YesToAll | QMessageBox::NoToAll)
                                   << "NoAll" << 131072;
        // The same three flags as in the button order test; Cancel by its button gives its own
        // value, 0x400000, and not the 0 of Escape.
        QTest::newRow("cancel") << 2 << 0x414000 << "Cancel" << 4194304;
        QTest::newRow("ignore") << 3 << int(QMessageBox::Ignore) << "Ignore" << 1048576;
        QTest::newRow("abort") << 3 << int(QMessageBox::Abort) << "Abort" << 262144;
    }

    void staticsReturnTheAnswer()
    {
        QFETCH(int, type);
        QFETCH(int, buttons);
        QFETCH(QString, press);
        QFETCH(int, result);
        // Shown and kept on the stack, so the parent outlives the box opened over it.
        QWidget parent;
        parent.show();
        // A press other than "Escape" and "Close" has to be the text of a button in that row's
        // box, since the driver acts only once and the call waits for an answer.
        BoxDriver driver([press](MMessageBox* box) {
            if (press == "Escape")
                QTest::keyClick(box, Qt::Key_Escape);
            else if (press == "Close")
                box->close();
            else if (QPushButton* b = buttonWithText(box, press))
                QTest::mouseClick(b, Qt::LeftButton);
        });
        const auto asButtons = QMessageBox::StandardButtons(buttons);
        // No row expects -1, so it cannot pass for an answer.
        int answer = -1;
        switch (type) {
        case 1:
            answer = MMessageBox::information(&parent, "T", "Text", asButtons, QMessageBox::NoButton);
            break;
        case 2:
            answer = MMessageBox::warning(&parent, "T", "Text", asButtons, QMessageBox::No);
            break;
        case 3:
            // Called without a default button, while the other three calls name one.
            answer = MMessageBox::critical(&parent, "T", "Text", asButtons);
            break;
        default:
            answer = MMessageBox::question(&parent, "T", "Text", asButtons, QMessageBox::No);
            break;
        }
        QCOMPARE(answer, result);
        QCOMPARE(driver.title, QString("T"));
        // The box does not outlive the call.
        QVERIFY(!driver.seen);
    }

    void defaultButtonMayBeLeftOut()
    {
        // The row is read while the box is open, then Ok is clicked to let the call return.
        BoxDriver driver([](MMessageBox* box) {
            QCOMPARE(buttonTexts(box), QStringList{"Ok"});
            QTest::mouseClick(buttonWithText(box, "Ok"), Qt::LeftButton);
        });
        // Neither a parent nor a default button is given, and the answer is still the button
        // clicked.
        QCOMPARE(MMessageBox::warning(nullptr, "Warning", "Text", QMessageBox::Ok),
                 int(QMessageBox::Ok));
    }
};

STRUMVALE_APP_TEST_MAIN(tst_MMessageBox)
#include "tst_MMessageBox.moc"
