// CommunityButton: the menu's entries in order, each community entry opening
// its own stored link (tolerantly parsed), an unset one opening nothing, and
// "Share" reaching the application's share dialog.

#include "AppTestMain.h"
#include "ModalDriver.h"
#include "UrlCatcher.h"

#include <QMWidgets/CommunityButton.h>

#include <QAction>
#include <QMenu>

using QMWidgets::CommunityButton;

namespace {
using Setter = void (CommunityButton::*)(const QString&);
// Pairs an entry's menu text with the setter of its link, so that one loop can fill or trigger all
// the communities.
struct Community { const char* text; Setter set; };
const Community communities[] = {
    {"FaceBook", &CommunityButton::setFaceBookUrl},
    {"YouTube", &CommunityButton::setYouTubeUrl},
    {"Twitter", &CommunityButton::setTwitterUrl},
    {"Xing", &CommunityButton::setXingUrl},
    {"MoiMir", &CommunityButton::setMoiMirUrl},
};

// Returns the first action whose text matches exactly, or nullptr. The callers count on a match,
// so the texts in the table have to equal the menu's.
QAction* entry(CommunityButton& button, const QString& text)
{
    for (QAction* action : button.menu()->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}
} // namespace

class tst_CommunityButton : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init() before each test function, so links caught in one test never count in
    // the next.
    void init() { m_catcher.clear(); }
    void menuEntries();
    void eachEntryOpensItsOwnLink();
    void unsetLinksOpenNothing();
    void shareOpensTheShareDialog();

private:
    UrlCatcher m_catcher;
};

void tst_CommunityButton::menuEntries()
{
    CommunityButton button(nullptr);
    QVERIFY(button.text().isEmpty());
    QVERIFY(button.menu());
    QCOMPARE(button.menu()->parent(), &button);
    QStringList texts;
    for (QAction* action : button.menu()->actions()) {
        // A separator has no text worth comparing, so it is written as "|" and its place in the
        // order is checked with the rest.
        texts << (action->isSeparator() ? QString("|") : action->text());
        QVERIFY(action->shortcut().isEmpty());
    }
    QCOMPARE(texts, (QStringList{ "Share", "|", "FaceBook", "YouTube", "Twitter", "Xing", "MoiMir" }));
    QVERIFY(!entry(button, "Share")->icon().isNull());
}

void tst_CommunityButton::eachEntryOpensItsOwnLink()
{
    CommunityButton button(nullptr);
    QStringList links;
    int n = 0;
    for (const Community& c : communities) {
        const QString link = QString("http://community%1.example.com/halvory?page=%2").arg(++n).arg(c.text);
        (button.*c.set)(link);
        links << link;
    }
    // Triggered in reverse, so that a slot wired to its neighbour's link shows.
    QList<QUrl> expected;
    // The index is signed because the loop ends at -1. links[i] belongs to communities[i], so the
    // expected list runs from MoiMir back to FaceBook.
    for (int i = int(std::size(communities)) - 1; i >= 0; --i) {
        entry(button, communities[i].text)->trigger();
        expected << QUrl(links[i]);
    }
    QCOMPARE(m_catcher.urls, expected);

    // A link with a space is taken as a person typed it.
    m_catcher.clear();
    // This replaces the Xing link set in the loop; a list of exactly one URL also shows that the
    // earlier link is not opened again.
    button.setXingUrl("http://xing.example.com/a page");
    entry(button, "Xing")->trigger();
    QCOMPARE(m_catcher.urls, (QList<QUrl>{ QUrl("http://xing.example.com/a%20page") }));
}

void tst_CommunityButton::unsetLinksOpenNothing()
{
    CommunityButton button(nullptr);
    for (const Community& c : communities)
        entry(button, c.text)->trigger();
    QVERIFY(m_catcher.urls.isEmpty());
}

void tst_CommunityButton::shareOpensTheShareDialog()
{
    CommunityButton button(nullptr);
    QString seen;
    // The callback is set before the trigger, because `seen` is compared right after it, when the
    // dialog must have opened and closed. If none opens, `seen` stays empty and the comparison
    // fails.
    whenModal([&seen](QWidget* modal) {
        seen = modal->metaObject()->className();
        modal->close();
    });
    entry(button, "Share")->trigger();
    QCOMPARE(seen, QString("QMWidgets::TellDialog"));
}

STRUMVALE_APP_TEST_MAIN(tst_CommunityButton)
#include "tst_CommunityButton.moc"
