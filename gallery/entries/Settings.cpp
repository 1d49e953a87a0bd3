/*
 * Supplies two pages to the library's settings dialog and opens it. Each page reads the stored
 * values into its controls in its constructor. loadSettings and saveSettings carry the control
 * values from and to XML without touching the store, and slotApply writes them to it. The pages
 * are registered on the first opening only, and every later dialog uses the same two objects.
 */
#include "../GalleryEntry.h"

#include <QMWidgets/App.h>
#include <QMWidgets/SettingsDialog.h>
#include <QMWidgets/SettingsWidget.h>

#include <QCheckBox>
#include <QFormLayout>
#include <QSpinBox>

// The settings dialog with two pages of the gallery's own, each bound to
// real keys of the program: the three transparency percentages and the
// start-up check for updates. Export, import, Apply and OK act on them.
namespace {

using QMWidgets::App;

// The part after the slash doubles as the row label and the XML attribute name, so it must be
// unique here and valid in XML: the second key gives "ChartDialogs". The order fixes which spin
// box belongs to which key.
const char* const transparencyKeys[] = {
    "TransparencyParameters/UltraRadioPopups",
    "TransparencyParameters/ChartDialogs",
    "TransparencyParameters/ContextMenus",
};

class TransparencyPage : public QMWidgets::SettingsWidget
{
public:
    TransparencyPage()
    {
        auto* layout = new QFormLayout(this);
        for (const char* key : transparencyKeys) {
            auto* box = new QSpinBox;
            // The range has to come before the value: a spin box ends at 99 by default and would
            // turn a stored 100 into 99.
            box->setRange(0, 100);
            box->setSuffix(" %");
            box->setValue(App::instance()->value(key, 35).toInt());
            layout->addRow(QString(key).section('/', 1), box);
            m_boxes << box;
        }
    }
    void loadSettings(const QDomNode& node) override
    {
        const QDomElement element = node.toElement();
        for (int i = 0; i < m_boxes.size(); ++i) {
            const QString name = QString(transparencyKeys[i]).section('/', 1);
            bool ok = false;
            const int value = element.attribute(name).toInt(&ok);
            // A missing or non-numeric attribute leaves its box as it was, and a number outside
            // the range is clamped by the box, so 250 becomes 100.
            if (ok)
                m_boxes[i]->setValue(value);
        }
    }
    QDomElement saveSettings(QDomDocument& document) override
    {
        // The element is created by the document but not inserted into it; that is left to the
        // caller.
        QDomElement element = document.createElement(settingsName());
        for (int i = 0; i < m_boxes.size(); ++i)
            element.setAttribute(QString(transparencyKeys[i]).section('/', 1), m_boxes[i]->value());
        return element;
    }
    QString settingsName() override { return "Transparency"; }
    void slotApply() override
    {
        for (int i = 0; i < m_boxes.size(); ++i)
            App::instance()->setValue(transparencyKeys[i], m_boxes[i]->value());
        Gallery::status("Transparency applied");
    }

private:
    // Entry i belongs to transparencyKeys[i]; loading, saving and applying all rely on that.
    QList<QSpinBox*> m_boxes;
};

class UpdatesPage : public QMWidgets::SettingsWidget
{
public:
    UpdatesPage()
        : m_box(new QCheckBox("Check for updates on start", this))
    {
        m_box->setChecked(App::instance()->value("checkupdates", true).toBool());
        auto* layout = new QFormLayout(this);
        layout->addRow(m_box);
    }
    void loadSettings(const QDomNode& node) override
    {
        // Anything but "0" checks the box, including a missing attribute, which matches the
        // default of true in the constructor.
        m_box->setChecked(node.toElement().attribute("on") != "0");
    }
    QDomElement saveSettings(QDomDocument& document) override
    {
        QDomElement element = document.createElement(settingsName());
        element.setAttribute("on", m_box->isChecked() ? 1 : 0);
        return element;
    }
    QString settingsName() override { return "Updates"; }
    void slotApply() override
    {
        App::instance()->setValue("checkupdates", m_box->isChecked());
        Gallery::status(QString("checkupdates = %1").arg(m_box->isChecked()));
    }

private:
    QCheckBox* m_box;
};

QWidget* settingsDialog()
{
    // The pages live as long as the registry; each dialog borrows them.
    static bool registered = false;
    // The flag lasts as long as the process, so a second opening skips the registration and
    // creates no second pair of pages.
    if (!registered) {
        registered = true;
        QMWidgets::SettingsDialog::registerSettingsWidget("Transparency", new TransparencyPage);
        QMWidgets::SettingsDialog::registerSettingsWidget("Updates", new UpdatesPage);
    }
    return new QMWidgets::SettingsDialog;
}

} // namespace

GALLERY_ENTRY("settings", "Settings", settingsDialog);
