#include "SettingsDialog.h"

#include "App.h"
#include "FileDialog.h"
#include "SettingsWidget.h"
#include "Styling.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSaveFile>
#include <QSet>
#include <QTabWidget>
#include <QVBoxLayout>

namespace QMWidgets {

QMap<QString, QPointer<QWidget>> SettingsDialog::settingsWidgets;
QVector<QString> SettingsDialog::settingsNames;
const char* const SettingsDialog::fileExtension = ".ovsettings";
const char* const SettingsDialog::fileFilter = "*.ovsettings";

namespace {

QList<SettingsWidget*> registeredPages()
{
    QList<SettingsWidget*> pages;
    for (auto it = SettingsDialog::settingsWidgets.cbegin(); it != SettingsDialog::settingsWidgets.cend(); ++it)
        if (auto* page = qobject_cast<SettingsWidget*>(it.value().data()))
            pages << page;
    return pages;
}

} // namespace

SettingsDialog::SettingsDialog(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QCoreApplication::applicationName() + tr(" Settings"));
}

SettingsDialog::~SettingsDialog()
{
    // The pages belong to the registry, not to this dialog: hand them back
    // parentless so that a later dialog can show them again.
    if (!tabWidget)
        return;
    while (tabWidget->count() > 0) {
        QWidget* page = tabWidget->widget(0);
        tabWidget->removeTab(0);
        page->hide();
        page->setParent(nullptr);
    }
}

void SettingsDialog::registerSettingsWidget(const QString& name, QWidget* page)
{
    settingsWidgets.insert(name, page);
    settingsNames.append(name);
}

void SettingsDialog::showEvent(QShowEvent* event)
{
    if (!uiBuilt) {
        buildUi();
        uiBuilt = true;
    }
    QDialog::showEvent(event);
}

void SettingsDialog::buildUi()
{
    tabWidget = new QTabWidget;
    // A name registered twice gets one tab, at its first place, showing the
    // page kept under it now; deleted pages get none.
    QSet<QString> shown;
    for (const QString& name : qAsConst(settingsNames)) {
        if (shown.contains(name))
            continue;
        shown.insert(name);
        QWidget* page = settingsWidgets.value(name);
        if (page)
            tabWidget->addTab(page, name);
    }

    auto* okButton = new QPushButton(tr("&Ok"));
    auto* applyButton = new QPushButton(tr("&Apply"));
    auto* cancelButton = new QPushButton(tr("&Cancel"));
    for (QPushButton* button : {okButton, applyButton, cancelButton})
        stylePushButton(button);

    auto* saveButton = new QPushButton;
    setNameAndToolTip(saveButton, "StorageBrowserSS", tr("Save the Settings"));
    styleSquareButton(saveButton);
    auto* loadButton = new QPushButton;
    setNameAndToolTip(loadButton, "StorageBrowserLS", tr("Load the Settings"));
    styleSquareButton(loadButton);

    connect(saveButton, &QPushButton::clicked, this, &SettingsDialog::slotSaveSettings);
    connect(loadButton, &QPushButton::clicked, this, &SettingsDialog::slotLoadSettings);
    connect(applyButton, &QPushButton::clicked, this, &SettingsDialog::slotApply);
    connect(okButton, &QPushButton::clicked, this, &SettingsDialog::slotOk);
    connect(cancelButton, &QPushButton::clicked, this, &SettingsDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(7, 7, 7, 7);
    layout->setSpacing(4);
    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(2);
    top->addWidget(saveButton);
    top->addWidget(loadButton);
    top->addStretch(1);
    layout->addLayout(top);
    layout->addWidget(tabWidget);
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->setSpacing(2);
    bottom->addStretch(1);
    bottom->addWidget(okButton);
    bottom->addWidget(applyButton);
    bottom->addWidget(cancelButton);
    layout->addLayout(bottom);
}

void SettingsDialog::slotApply()
{
    for (SettingsWidget* page : registeredPages())
        page->slotApply();
}

void SettingsDialog::slotOk()
{
    slotApply();
    accept();
}

QByteArray SettingsDialog::exportText()
{
    QDomDocument document{QString()};
    QDomElement root = document.createElement("Settings");
    document.appendChild(root);
    for (SettingsWidget* page : registeredPages())
        root.appendChild(page->saveSettings(document));
    // UTF-8 whatever the locale, so that text outside ASCII reads back.
    return document.toString(1).toUtf8();
}

bool SettingsDialog::importText(const QByteArray& bytes)
{
    // Parsed from the raw bytes: the parser reads the encoding the file
    // declares, and UTF-8 when it declares none, as export writes.
    QDomDocument document;
    if (!document.setContent(bytes, false))
        return false;
    loadFromDom(document.documentElement());
    return true;
}

void SettingsDialog::loadFromDom(const QDomNode& root)
{
    for (QDomNode child = root.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!child.isElement())
            continue;
        const QString tag = child.toElement().tagName();
        for (SettingsWidget* page : registeredPages())
            if (page->settingsName() == tag)
                page->loadSettings(child);
    }
}

void SettingsDialog::slotSaveSettings()
{
    App* app = App::instance();
    const QString startPath = (app ? app->lastSaveFolder() : QString()) + "/Settings.ovsettings";
    const QString chosen = FileDialog::getSaveFileName(this, tr("Save Settings"), startPath, fileFilter);
    if (chosen.isEmpty())
        return;
    const QByteArray text = exportText();
    QString path = chosen;
    if (!path.endsWith(fileExtension))
        path += fileExtension;
    // Written aside and renamed at the end, so that a failed export leaves
    // an earlier file as it was.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(text);
        file.commit();
    }
    if (app)
        app->setLastSaveFolderFromFile(chosen);
}

void SettingsDialog::slotLoadSettings()
{
    App* app = App::instance();
    const QString startPath = (app ? app->lastOpenFolder() : QString()) + "/";
    const QString chosen = FileDialog::getOpenFileName(this, tr("Load Settings"), startPath, fileFilter);
    if (chosen.isEmpty())
        return;
    QFile file(chosen);
    if (file.open(QIODevice::ReadOnly))
        importText(file.readAll());
    if (app)
        app->setLastOpenFolderFromFile(chosen);
}

} // namespace QMWidgets
