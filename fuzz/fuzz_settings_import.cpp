#include <QMWidgets/SettingsDialog.h>
#include <QMWidgets/SettingsWidget.h>

#include <QApplication>
#include <QByteArray>
#include <QDomDocument>
#include <QDomElement>
#include <QDomNamedNodeMap>
#include <QVector>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

using QMWidgets::SettingsDialog;
using QMWidgets::SettingsWidget;

namespace {

// A page that keeps its element's attributes and text.
class AttributePage : public SettingsWidget
{
public:
    void loadSettings(const QDomNode& node) override
    {
        const QDomElement element = node.toElement();
        attributes.clear();
        const QDomNamedNodeMap map = element.attributes();
        for (int i = 0; i < map.count(); ++i) {
            const QDomAttr attribute = map.item(i).toAttr();
            attributes << qMakePair(attribute.name(), attribute.value());
        }
        // Kept by name: the document keeps attributes in no order.
        std::sort(attributes.begin(), attributes.end());
        text = element.text();
    }
    QDomElement saveSettings(QDomDocument& document) override
    {
        QDomElement element = document.createElement(settingsName());
        for (const auto& attribute : qAsConst(attributes))
            element.setAttribute(attribute.first, attribute.second);
        if (!text.isEmpty())
            element.appendChild(document.createTextNode(text));
        return element;
    }
    QString settingsName() override { return "Window"; }

    QVector<QPair<QString, QString>> attributes;
    QString text;
};

// A page that keeps a list of child elements, each a name and a value.
class ChildrenPage : public SettingsWidget
{
public:
    void loadSettings(const QDomNode& node) override
    {
        entries.clear();
        for (QDomElement child = node.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
            entries << qMakePair(child.tagName(), child.attribute("value", child.text()));
    }
    QDomElement saveSettings(QDomDocument& document) override
    {
        QDomElement element = document.createElement(settingsName());
        for (const auto& entry : qAsConst(entries)) {
            QDomElement child = document.createElement(entry.first);
            child.setAttribute("value", entry.second);
            element.appendChild(child);
        }
        return element;
    }
    QString settingsName() override { return "Favorites"; }

    QVector<QPair<QString, QString>> entries;
};

bool import(const QByteArray& bytes)
{
    // As the dialog's import reads a file: the limits first, then the raw
    // bytes, no namespaces.
    return SettingsDialog::importText(bytes);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);
    SettingsDialog::registerSettingsWidget("Window", new AttributePage);
    SettingsDialog::registerSettingsWidget("Favorites", new ChildrenPage);
    SettingsDialog::registerSettingsWidget("Plain", new QWidget);
    return 0;
}

// Any file may be imported (run with -max_len large enough to nest past the
// import's depth limit, which fuzz/run.sh gives this harness). Whatever the pages took
// from it, the export they then write must import again, and a second
// export must be the same text: settings exported once can always be
// carried to another machine.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    import(bytes);
    const QByteArray first = SettingsDialog::exportText();
    if (!first.startsWith("<Settings") || !first.endsWith("\n"))
        std::abort();
    if (!import(first))
        std::abort();
    if (SettingsDialog::exportText() != first)
        std::abort();
    return 0;
}
