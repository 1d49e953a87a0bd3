#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QDomNode>
#include <QWidget>

namespace QMWidgets {

// One page of the settings dialog. A page keeps its own values, writes them
// as one element of the settings export file and reads them back from it.
class SettingsWidget : public QWidget
{
    Q_OBJECT
public:
    explicit SettingsWidget(QWidget* parent = nullptr);

    // Restores the page from its element of an export file.
    virtual void loadSettings(const QDomNode& node) = 0;
    // Creates, in `document`, the element describing the page; its tag must
    // be settingsName(), since an import finds the page's element by it.
    virtual QDomElement saveSettings(QDomDocument& document) = 0;
    virtual QString settingsName() = 0;

public slots:
    // Makes the page's current values take effect.
    virtual void slotApply();
};

} // namespace QMWidgets
