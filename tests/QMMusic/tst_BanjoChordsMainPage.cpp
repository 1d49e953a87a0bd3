#include "AppTestMain.h"

#include <QMMultiMedia/AudioPlayersPool.h>
#include <QMMultiMedia/AudioPoolPlayer.h>
#include <QMMultiMedia/NativeAudioPlayer.h>
#include <QMMultiMedia/NativeAudioPlayerInternal.h>
#include <QMMusic/AppStyleSheet.h>
#include <QMMusic/BanjoChordsMainPage.h>
#include <QMMusic/ChordBaseView.h>
#include <QMMusic/ChordPhotoView.h>
#include <QMMusic/ChordStandardView.h>
#include <QMMusic/ChordsButtonsPanel.h>
#include <QMWidgets/PromoMenuBar.h>

#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QSet>

using QMMusic::BanjoChordsMainPage;

// Opens the page's chord table to the test.
class ProbePage : public BanjoChordsMainPage
{
public:
    using BanjoChordsMainPage::BanjoChordsMainPage;
    QVector<int> fingering(int index) const { return chordFingerings.at(index); }
    QStringList samples(int index) const { return chordSamples.at(index); }
    int current() const { return currentChord; }
    QMMusic::ChordsButtonsPanel* panel() const { return buttonsPanel; }
};

namespace {
QVector<int> frets(const QString& code)
{
    QVector<int> values;
    for (QChar c : code)
        values << (c == 'X' ? -1 : c.digitValue());
    return values;
}

QString shownFingering(QWidget* page)
{
    auto* diagram = page->findChild<QMMusic::ChordStandardView*>();
    QString code;
    for (int fret : diagram->currentFingering())
        code += fret < 0 ? QString("X") : QString::number(fret);
    return code;
}

// The files the pool's players were given, as paths below the working directory.
QStringList playingFiles()
{
    QStringList files;
    for (auto* player : QMMultiMedia::AudioPoolPlayer::instance()->pool()->players()) {
        // Short samples go to the sample engine; the player's media side
        // keeps the path it was asked to play.
        auto* media = player->findChild<QMMultiMedia::NativeAudioPlayerInternal*>();
        files << QDir::current().relativeFilePath(QFileInfo(media->samplePath).absoluteFilePath());
    }
    return files;
}
} // namespace

class tst_BanjoChordsMainPage : public QObject
{
    Q_OBJECT
private slots:
    void opensOnA();
    void tableCells_data();
    void tableCells();
    void samplesFollowTheStrings();
    void chordsSoundNineteenSamples();
    void addChordOutsideTheFrets();
    void panelChoiceReachesTheView();
    void playPlaysTheCurrentChord();
    void shopEntriesFollowTheMenu();
    void photographSharpOnADenseScreen();
};

void tst_BanjoChordsMainPage::opensOnA()
{
    ProbePage page;
    QCOMPARE(page.objectName(), QString("MainPage"));
    // 400 x 600 at the least; where a screen cannot hold that, the window
    // fitter lowers it and the page scrolls (tested with the window).
    QCOMPARE(page.minimumSize(), QSize(400, 600));
    QCOMPARE(page.current(), 0);
    QCOMPARE(page.chordName(), QString("A"));
    QCOMPARE(shownFingering(&page), QString("X2222"));
    QCOMPARE(QMMultiMedia::AudioPoolPlayer::instance()->pool()->volume(), 50);
    QVERIFY(page.findChild<QFrame*>("InstrumentLabel_banjo"));
}

void tst_BanjoChordsMainPage::tableCells_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("code");
    QTest::newRow("A") << 0 << "X2222";
    QTest::newRow("A b 7") << 17 << "X1114";
    QTest::newRow("C m7") << 52 << "X1311";
    QTest::newRow("D b maj7") << 73 << "XX113";
    QTest::newRow("E b 7, the short string open") << 94 << "01321";
    QTest::newRow("E b m7") << 96 << "X1324";
    QTest::newRow("G") << 110 << "00000";
    QTest::newRow("G b sus4") << 131 << "X4424";
}

void tst_BanjoChordsMainPage::tableCells()
{
    QFETCH(int, index);
    QFETCH(QString, code);
    ProbePage page;
    QCOMPARE(page.fingering(index), frets(code));
}

void tst_BanjoChordsMainPage::samplesFollowTheStrings()
{
    ProbePage page;
    QCOMPARE(page.samples(52), QStringList({ "", "Resources/banjo_440_Dd3.mp3", "Resources/banjo_440_Ad3.mp3",
                                             "Resources/banjo_440_C4.mp3", "Resources/banjo_440_Dd4.mp3" }));
    QCOMPARE(page.samples(73).count(QString()), 2);
    QCOMPARE(page.samples(110).first(), QString("Resources/banjo_440_G4.mp3"));
}

void tst_BanjoChordsMainPage::chordsSoundNineteenSamples()
{
    ProbePage page;
    QSet<QString> sounded;
    for (int i = 0; i < 132; ++i) {
        QCOMPARE(page.fingering(i).size(), 5);
        for (const QString& sample : page.samples(i))
            if (!sample.isEmpty())
                sounded.insert(sample);
    }
    const QStringList chromatic = { "D3", "Dd3", "E3", "F3", "Fd3", "G3", "Gd3", "A3", "Ad3", "B3",
                                    "C4", "Cd4", "D4", "Dd4", "E4", "F4", "Fd4", "G4", "Gd4" };
    QSet<QString> expected;
    for (const QString& note : chromatic)
        expected.insert("Resources/banjo_440_" + note + ".mp3");
    QCOMPARE(sounded, expected);
}

void tst_BanjoChordsMainPage::addChordOutsideTheFrets()
{
    ProbePage page;
    page.addChord(5, 12, -5, 0, 11, 3);
    QCOMPARE(page.fingering(5), QVector<int>({ 12, -5, 0, 11, 3 }));
    QCOMPARE(page.samples(5), QStringList({ "", "", "Resources/banjo_440_G3.mp3", "Resources/banjo_440_Ad4.mp3",
                                            "Resources/banjo_440_F4.mp3" }));
    // Indices outside the table change nothing and do not crash.
    page.addChord(132, 0, 0, 0, 0, 0);
    page.addChord(-1, 0, 0, 0, 0, 0);
}

void tst_BanjoChordsMainPage::panelChoiceReachesTheView()
{
    ProbePage page;
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    auto panelButton = [&page](const QString& text) -> QPushButton* {
        for (QPushButton* button : page.panel()->findChildren<QPushButton*>("PanelButton"))
            if (button->text() == text)
                return button;
        return nullptr;
    };
    QPushButton* root = panelButton("C");
    QPushButton* type = panelButton("m7");
    QVERIFY(root && type);
    QTest::mouseClick(root, Qt::LeftButton);
    QTest::mouseClick(type, Qt::LeftButton);
    QCOMPARE(page.current(), 52);
    QCOMPARE(page.chordName(), QString("Cm7"));
    // Diagram, tablature and photograph all show the chord.
    const QList<QMMusic::ChordBaseView*> views = page.findChildren<QMMusic::ChordBaseView*>();
    QCOMPARE(views.size(), 3);
    for (QMMusic::ChordBaseView* view : views) {
        QCOMPARE(view->currentIndex(), 52);
        QCOMPARE(view->currentFingering(), frets("X1311"));
    }
}

void tst_BanjoChordsMainPage::playPlaysTheCurrentChord()
{
    // The page names its samples relative to the working directory.
    QVERIFY(QFile::link(STRUMVALE_RESOURCES_DIR, "Resources"));
    ProbePage page;
    page.selectChord("Cm7");
    const int before = playingFiles().size();
    QTest::mouseClick(page.findChild<QPushButton*>("PlayButton"), Qt::LeftButton);
    // One player per sounding string, in string order; silent strings start nothing.
    QStringList sounding = page.samples(52);
    sounding.removeAll(QString());
    QCOMPARE(playingFiles().mid(before), sounding);
    page.slotPlayChord({ "", "" });
    QCOMPARE(playingFiles().size(), before + 4);
    // A second press rings over the first.
    page.slotPlay();
    QCOMPARE(playingFiles().size(), before + 8);
    // The players go once their notes have rung out.
    QTRY_COMPARE_WITH_TIMEOUT(playingFiles().size(), before, 10000);
    QFile::remove("Resources");
}

void tst_BanjoChordsMainPage::shopEntriesFollowTheMenu()
{
    ProbePage page;
    QMenu* more = page.promoMenuBar()->moreMenu();
    const int before = more->actions().size();
    page.createShop();
    QStringList texts;
    for (QAction* action : more->actions().mid(before))
        texts << (action->isSeparator() ? QString("-") : action->text());
    QCOMPARE(texts.size(), 8);
    QCOMPARE(texts.first(), QString("-"));
    QCOMPARE(texts.last(), QString("Wikipedia"));
    QVERIFY(page.shop());
}

void tst_BanjoChordsMainPage::photographSharpOnADenseScreen()
{
    // In the window's default size, with the application's style sheet, the
    // chord view shows its photograph as large as it fits. A screen of device
    // pixel ratio 2 draws that with twice the pixels each way; the
    // photograph has at least that many, so it is never enlarged.
    QMMusic::applyAppStyleSheet();
    {
        ProbePage page;
        page.resize(480, 600);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        auto* view = page.findChild<QMMusic::ChordPhotoView*>();
        QVERIFY(view);
        const int shown = qMin(view->width(), view->height());
        QVERIFY2(shown >= 150, qPrintable(QString("the photograph shows at %1 pixels").arg(shown)));
        const QImage photo(QMMusic::chordPhotoName("libs/cpp/QMMusic/", "banjo", page.fingering(0)));
        QVERIFY(!photo.isNull());
        QVERIFY2(qMin(photo.width(), photo.height()) >= 2 * shown,
                 qPrintable(QString("%1 x %2 for a view of %3").arg(photo.width()).arg(photo.height()).arg(shown)));
    }
    qApp->setStyleSheet(QString());
}

STRUMVALE_APP_TEST_MAIN(tst_BanjoChordsMainPage)
#include "tst_BanjoChordsMainPage.moc"
