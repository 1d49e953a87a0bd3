#include "../GalleryEntry.h"

#include <QMMusic/NotesWidget.h>
#include <QMMusic/StaffGeometry.h>
#include <QMMusic/StaffPositionTable.h>

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The staff as a note-finding page hosts it: one page's geometry at a time,
// the notes it announces shown below it, and a board's side played by hand
// (a natural note of the page's row sent to slotShowNote, with or without a
// sharp, as a board sends it).
namespace {

class StaffHost : public QWidget
{
public:
    StaffHost()
        : m_pages(new QComboBox)
        , m_notes(new QComboBox)
        , m_sharp(new QCheckBox(tr("Sharp")))
        , m_announced(new QLabel)
        , m_staffRow(new QVBoxLayout)
    {
        setObjectName("GalleryStaffHost");
        setWindowTitle(tr("Staff"));
        m_announced->setObjectName("GalleryStaffNote");
        m_announced->setAlignment(Qt::AlignCenter);

        for (const QMMusic::StaffGeometry& geometry : QMMusic::staffGeometries())
            m_pages->addItem(QString::fromLatin1(geometry.instrument));
        auto* send = new QPushButton(tr("Show on the staff"));

        auto* controls = new QHBoxLayout;
        controls->addWidget(new QLabel(tr("Page")));
        controls->addWidget(m_pages);
        controls->addSpacing(24);
        controls->addWidget(new QLabel(tr("From the board")));
        controls->addWidget(m_notes);
        controls->addWidget(m_sharp);
        controls->addWidget(send);
        controls->addStretch(1);

        auto* layout = new QVBoxLayout(this);
        layout->addLayout(controls);
        layout->addLayout(m_staffRow, 1);
        layout->addWidget(m_announced);

        connect(m_pages, &QComboBox::currentTextChanged, this, &StaffHost::showPage);
        connect(send, &QPushButton::clicked, this, [this] {
            if (m_staff)
                m_staff->slotShowNote(m_notes->currentText(), m_sharp->isChecked() ? 1 : 0);
        });
        showPage(m_pages->currentText());
        resize(760, 560);
    }

private:
    // The setters take effect at the staff's next resize, so another page
    // gets a new staff, configured before it is first laid out.
    void showPage(const QString& page)
    {
        delete m_staff;
        m_staff = new QMMusic::NotesWidget;
        m_staff->setObjectName("GalleryStaff");
        QMMusic::applyStaffGeometry(m_staff, QMMusic::staffGeometry(page));
        m_staffRow->addWidget(m_staff);
        connect(m_staff, &QMMusic::NotesWidget::noteChanged, this, [this](const QString& note, int accidental) {
            const QString text = Gallery::writtenNote(note, accidental);
            m_announced->setText(text);
            Gallery::status(text);
        });

        m_notes->clear();
        for (const QMMusic::StaffPositionRow& row : QMMusic::staffPositionTable())
            if (page.toLower() == QLatin1String(row.instrument))
                for (const QMMusic::StaffPosition& entry : row.entries)
                    m_notes->addItem(QString::fromLatin1(entry.note));
        m_notes->setCurrentText(QStringLiteral("C4"));
        m_announced->setText(tr("Move over the staff; click to hear the note."));
    }

    QComboBox* m_pages;
    QComboBox* m_notes;
    QCheckBox* m_sharp;
    QLabel* m_announced;
    QVBoxLayout* m_staffRow;
    QMMusic::NotesWidget* m_staff = nullptr;
};

} // namespace

GALLERY_ENTRY("staff", "Staff", [] { return new StaffHost; });
