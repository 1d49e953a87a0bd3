#include "../GalleryEntry.h"

#include <QMWidgets/FileDialog.h>
#include <QMWidgets/MMessageBox.h>
#include <QMWidgets/Styling.h>
#include <graphics/Os.h>
#include <graphics/SessionEventsLinux.h>
#include <graphics/vCard.h>
#include <graphics/vCardText.h>

#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QThread>
#include <QTime>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <atomic>
#include <memory>

// The operating-system helpers and the contact cards, hosted as a program
// would host them: the gallery installs the Linux session-event source
// (the library installs none) and supplies the files the user picks.
namespace {

QPushButton* pushButton(const QString& text)
{
    auto* button = new QPushButton(text);
    QMWidgets::stylePushButton(button);
    return button;
}

class SystemPage : public QWidget
{
public:
    SystemPage()
    {
        setObjectName("SystemPage");
        auto* layout = new QVBoxLayout(this);
        auto* heading = new QLabel(QObject::tr("Session and power events, as they arrive:"));
        m_log = new QPlainTextEdit;
        m_log->setReadOnly(true);
        auto* autoStart = new QCheckBox(QObject::tr("Start with the session"));
        autoStart->setChecked(Os::isAutoStartEnabled());
        auto* reveal = pushButton(QObject::tr("Show in file manager..."));
        layout->addWidget(heading);
        layout->addWidget(m_log, 1);
        layout->addWidget(autoStart);
        layout->addWidget(reveal);
        resize(520, 420);

        auto* events = new SessionEventsLinux(this);
        Os* os = Os::instance();
        QObject::connect(os, &Os::atSwitchToStandBy, this, [this] { log(QObject::tr("Going to stand-by")); });
        QObject::connect(os, &Os::atWakeUpFromStandBy, this, [this] { log(QObject::tr("Awake again")); });
        QObject::connect(os, &Os::atUserLogout, this, [this] { log(QObject::tr("The session is ending")); });
        log(events->watchesSleep() ? QObject::tr("Listening to the login manager for sleep and wake-up")
                                   : QObject::tr("No system bus: sleep and wake-up cannot be heard here"));

        QObject::connect(autoStart, &QCheckBox::toggled, this, [this, autoStart](bool on) {
            const QString problem = Os::setAutoStart(on);
            const bool enabled = Os::isAutoStartEnabled();
            if (!problem.isEmpty() || enabled != on) {
                const QSignalBlocker quiet(autoStart);
                autoStart->setChecked(enabled);
                log(problem.isEmpty() ? QObject::tr("The autostart entry could not be changed")
                                      : QObject::tr("The autostart entry could not be changed: %1").arg(problem));
                return;
            }
            log(on ? QObject::tr("Starts with the session from now on")
                   : QObject::tr("No longer starts with the session"));
        });
        QObject::connect(reveal, &QPushButton::clicked, this, [this] {
            const QString path = QMWidgets::FileDialog::getOpenFileName(this, QObject::tr("Show in file manager"),
                                                                        QDir::homePath());
            if (path.isEmpty())
                return;
            log(Os::revealInExplorer(path) ? QObject::tr("Shown: %1").arg(path)
                                           : QObject::tr("Could not show %1").arg(path));
        });
    }

private:
    void log(const QString& text)
    {
        m_log->appendPlainText(QTime::currentTime().toString("hh:mm:ss") + "  " + text);
    }

    QPlainTextEdit* m_log = nullptr;
};

// A value longer than this many characters is shown cut, with a note of
// how much more it holds: nobody reads further, and laying out a value of
// megabytes held the window for minutes.
constexpr int ShownValueCharacters = 2000;
// A card's properties listed and written out, for the same reason.
constexpr int ShownProperties = 500;
// Characters of a value on its line of the property list, and of a card's
// name in the list of cards.
constexpr int ListedCharacters = 80;

QString moreCharacters(qint64 count)
{
    return QObject::tr("\u2026 %1 more characters not shown").arg(QLocale(QLocale::English).toString(count));
}

QString moreProperties(qint64 count)
{
    return QObject::tr("\u2026 %1 more properties not shown").arg(QLocale(QLocale::English).toString(count));
}

// The first components of a value, up to `room` characters when joined
// with ";", and how many characters are left out. Only what is shown is
// copied.
QStringList shownValues(const QStringList& values, int room, qint64* hidden)
{
    qint64 total = values.isEmpty() ? 0 : values.size() - 1;
    for (const QString& value : values)
        total += value.size();
    *hidden = qMax<qint64>(0, total - room);
    if (*hidden == 0)
        return values;
    QStringList shown;
    int left = room;
    for (int i = 0; i < values.size(); ++i) {
        if (i > 0) {
            if (left == 0)
                break;
            --left; // the ";" between
        }
        const QString& value = values.at(i);
        if (value.size() >= left) {
            shown << value.left(left);
            break;
        }
        shown << value;
        left -= value.size();
    }
    return shown;
}

// What a card is called in a list: its formatted name, else its name parts.
QString cardTitle(const vCard& card, int number)
{
    qint64 hidden = 0;
    // A name of megabytes is a name cut short.
    const auto cut = [&hidden](const QStringList& values, int room) { return shownValues(values, room, &hidden); };
    const QString formatted = cut(card.property("FN").values(), ListedCharacters).join(';').trimmed();
    if (!formatted.isEmpty())
        return hidden > 0 ? formatted + "..." : formatted;
    // N holds family, given, additional names, prefix, suffix; a person
    // reads them prefix first.
    const QStringList name = card.property("N").values();
    QStringList parts;
    for (int index : {3, 1, 2, 0, 4}) {
        const QString part = cut({name.value(index)}, ListedCharacters).value(0).trimmed();
        if (!part.isEmpty())
            parts << part;
    }
    return parts.isEmpty() ? QObject::tr("Card %1").arg(number) : parts.join(' ');
}

// A contact file read on a thread of its own: what it has come to, and
// what it read once it has finished.
struct BookReading
{
    QString path;
    std::atomic<qint64> done{0};
    std::atomic<qint64> total{0};
    std::atomic<bool> stop{false};
    // Written by the reading thread, read once it has finished.
    QList<vCard> cards;
    QStringList warnings;
};

class ContactCardsPage : public QWidget
{
public:
    ContactCardsPage()
    {
        m_cards = new QListWidget;
        m_properties = new QTreeWidget;
        // Values before parameters: a long label or kind list would push what
        // the card says out of sight.
        m_properties->setHeaderLabels({QObject::tr("Property"), QObject::tr("Values"), QObject::tr("Parameters")});
        m_properties->setRootIsDecorated(false);
        m_properties->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
        m_text = new QPlainTextEdit;
        m_text->setReadOnly(true);
        m_text->setPlaceholderText(QObject::tr("The selected card as it is saved"));
        m_status = new QLabel;
        m_status->setWordWrap(true);
        m_progress = new QProgressBar;
        m_progress->setTextVisible(false);
        m_progress->setMaximumHeight(12);
        m_progress->hide();
        m_open = pushButton(QObject::tr("Open..."));
        auto* open = m_open;
        auto* save = pushButton(QObject::tr("Save selected card..."));

        auto* details = new QSplitter(Qt::Vertical);
        details->addWidget(m_properties);
        details->addWidget(m_text);
        auto* split = new QSplitter;
        split->addWidget(m_cards);
        split->addWidget(details);
        split->setStretchFactor(1, 3);
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(open);
        buttons->addWidget(save);
        buttons->addStretch();
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(buttons);
        layout->addWidget(split, 1);
        layout->addWidget(m_progress);
        layout->addWidget(m_status);
        resize(760, 520);
        // The bar shows only for a reading that takes a moment, so that a
        // small file does not make it flash.
        m_poll.setInterval(100);
        QObject::connect(&m_poll, &QTimer::timeout, this, [this] { showProgress(); });

        QObject::connect(m_cards, &QListWidget::currentRowChanged, this, [this](int row) { showCard(row); });
        QObject::connect(open, &QPushButton::clicked, this, [this] { openBook(); });
        QObject::connect(save, &QPushButton::clicked, this, [this] { saveCard(); });

        // Something to look at and to save before any file is opened.
        vCard example({vCardProperty("FN", "Ada Strumvale"), vCardProperty::createName("Ada", "Strumvale", "", "", ""),
                       vCardProperty::createOrganization("Halvory", {"Banjo workshop"}),
                       vCardProperty("TEL", QStringList{"+49 89 000000"},
                                     {{"work", vCardParameter::Type}, {"voice", vCardParameter::Type}}),
                       vCardProperty::createAddress("Marienplatz 1", "München", "", "80331", "Germany", "", "",
                                                    {{"utf-8", vCardParameter::Charset}}),
                       vCardProperty::createGeoPosition(48.137154, 11.575382),
                       vCardProperty::createBirthday(QDate(1984, 6, 2))});
        setBook({example}, QObject::tr("an example card"));
    }

    ~ContactCardsPage() override
    {
        // A page closed while it reads stops the reading rather than wait
        // for a large book to the end.
        if (!m_thread)
            return;
        m_thread->disconnect(this);
        m_reading->stop = true;
        m_thread->wait();
        delete m_thread;
    }

private:
    void setBook(const QList<vCard>& cards, const QString& source)
    {
        m_book = cards;
        m_cards->clear();
        for (int i = 0; i < cards.size(); ++i)
            m_cards->addItem(cardTitle(cards.at(i), i + 1));
        m_cards->setCurrentRow(0);
        m_status->setText(cards.size() == 1 ? QObject::tr("1 card from %1").arg(source)
                                            : QObject::tr("%1 cards from %2").arg(cards.size()).arg(source));
    }

    void showCard(int row)
    {
        m_properties->clear();
        m_text->clear();
        if (row < 0 || row >= m_book.size())
            return;
        const vCard& card = m_book.at(row);
        const QList<vCardProperty> properties = card.properties();
        // The card as it is saved where it is short; what is shown of it,
        // and what is not, where it is long.
        QByteArray shortened = QByteArray(vCardText::BeginLine.data()) + "\nVERSION:2.1\n";
        bool cut = properties.size() > ShownProperties;
        QList<QTreeWidgetItem*> items;
        for (int i = 0; i < properties.size() && i < ShownProperties; ++i) {
            const vCardProperty& property = properties.at(i);
            QStringList parameters;
            for (const vCardParameter& parameter : property.params())
                parameters << QString::fromUtf8(parameter.toByteArray(vCardVersion30));
            qint64 hidden = 0;
            const QStringList values = shownValues(property.values(), ShownValueCharacters, &hidden);
            // One line per property: a line break shows as the escape a 3.0
            // card writes for it.
            qint64 unlisted = 0;
            QString listed = shownValues(values, ListedCharacters, &unlisted).join(QStringLiteral(" ; "));
            listed.replace('\n', QStringLiteral("\\n"));
            if (listed.size() > ListedCharacters || unlisted > 0 || hidden > 0)
                listed = listed.left(ListedCharacters - 3) + "...";
            items << new QTreeWidgetItem({property.name(), listed, parameters.join(' ')});
            shortened += vCardProperty(property.name(), values, property.params()).toByteArray(vCardVersion21) + '\n';
            if (hidden > 0) {
                shortened += moreCharacters(hidden).toUtf8() + '\n';
                cut = true;
            }
        }
        if (properties.size() > ShownProperties) {
            const QString more = moreProperties(properties.size() - ShownProperties);
            items << new QTreeWidgetItem({QString(), more});
            shortened += more.toUtf8() + '\n';
        }
        shortened += vCardText::EndLine.data();
        m_properties->addTopLevelItems(items);
        m_text->setPlainText(QString::fromUtf8(cut ? shortened : card.toByteArray(vCardVersion21)));
    }

    void openBook()
    {
        const QString path = QMWidgets::FileDialog::getOpenFileName(
            this, QObject::tr("Open contact cards"), QDir::homePath(),
            QObject::tr("Contact cards (*.vcf *.vcard);;All files (*)"));
        if (path.isEmpty() || m_thread)
            return;
        // Read on a thread of its own: an address book of a few hundred
        // megabytes takes seconds, in which the window stays with the user.
        auto reading = std::make_shared<BookReading>();
        reading->path = path;
        m_reading = reading;
        m_thread = QThread::create([reading] {
            reading->cards = vCard::fromFile(reading->path, &reading->warnings, [reading](qint64 done, qint64 total) {
                reading->done = done;
                reading->total = total;
                return !reading->stop;
            });
        });
        QObject::connect(m_thread, &QThread::finished, this, [this] { finishReading(); });
        m_open->setEnabled(false);
        m_statusBefore = m_status->text();
        m_status->setText(QObject::tr("Reading %1...").arg(QFileInfo(path).fileName()));
        // Busy until the reading knows how far it has to go.
        m_progress->setRange(0, 0);
        m_poll.start();
        m_thread->start();
    }

    void showProgress()
    {
        if (!m_reading)
            return;
        m_progress->show();
        const qint64 total = m_reading->total;
        if (total > 0) {
            m_progress->setRange(0, 1000);
            m_progress->setValue(int(m_reading->done * 1000 / total));
        }
    }

    void finishReading()
    {
        m_poll.stop();
        m_progress->hide();
        m_thread->wait();
        delete m_thread;
        m_thread = nullptr;
        const std::shared_ptr<BookReading> reading = std::move(m_reading);
        m_open->setEnabled(true);
        const QString path = reading->path;
        const QList<vCard>& cards = reading->cards;
        const QStringList& warnings = reading->warnings;
        // Until a book replaces it, the one listed is still described.
        m_status->setText(m_statusBefore);
        if (cards.isEmpty()) {
            if (!warnings.isEmpty()) {
                QMWidgets::MMessageBox::warning(this, QObject::tr("Open contact cards"), warnings.join('\n'));
                return;
            }
            m_status->setText(QObject::tr("%1 holds no contact card (BEGIN:VCARD ... END:VCARD).")
                                  .arg(QFileInfo(path).fileName()));
            return;
        }
        setBook(cards, QFileInfo(path).fileName());
        // What the reader had to guess at is shown with what it read.
        if (!warnings.isEmpty())
            m_status->setText(m_status->text() + '\n' + warnings.join('\n'));
    }

    void saveCard()
    {
        const int row = m_cards->currentRow();
        if (row < 0 || row >= m_book.size()) {
            m_status->setText(QObject::tr("Select a card to save."));
            return;
        }
        const QString suggested = QDir::home().filePath(m_cards->item(row)->text() + ".vcf");
        const QString path = QMWidgets::FileDialog::getSaveFileName(
            this, QObject::tr("Save contact card"), suggested, QObject::tr("Contact cards (*.vcf)"));
        if (path.isEmpty())
            return;
        QString problem;
        if (!m_book.at(row).saveToFile(path, &problem)) {
            m_status->setText(QString());
            QMWidgets::MMessageBox::warning(this, QObject::tr("Save contact card"),
                                            QObject::tr("The contact card could not be saved: %1.").arg(problem));
            return;
        }
        m_status->setText(QObject::tr("Saved to %1").arg(path));
    }

    QList<vCard> m_book;
    std::shared_ptr<BookReading> m_reading;
    QThread* m_thread = nullptr;
    QTimer m_poll;
    QString m_statusBefore;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_open = nullptr;
    QListWidget* m_cards = nullptr;
    QTreeWidget* m_properties = nullptr;
    QPlainTextEdit* m_text = nullptr;
    QLabel* m_status = nullptr;
};

} // namespace

GALLERY_ENTRY("system", "System", [] { return new SystemPage; });
GALLERY_ENTRY("contact-cards", "Contact cards", [] { return new ContactCardsPage; });
