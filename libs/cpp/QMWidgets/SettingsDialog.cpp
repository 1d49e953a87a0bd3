#include "SettingsDialog.h"

#include "App.h"
#include "FileDialog.h"
#include "SettingsWidget.h"
#include "Styling.h"

#include "MMessageBox.h"
#include "WindowFit.h"

#include <MTools/FileSaver.h>
#include <MTools/RegularFile.h>

#include <QCoreApplication>
#include <QDomDocument>
#include <QHBoxLayout>
#include <QHash>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QXmlStreamReader>

#include <climits>
#include <functional>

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

// How many characters the references to the document's own entities would
// add, counting every "&name;" in the text (in the declarations too, which
// is the most they can add); -1 when an entity refers to itself.
qint64 entityExpansion(const QHash<QString, QString>& entities, const QByteArray& bytes)
{
    if (entities.isEmpty())
        return 0;
    // Counted by a plain scan: tens of thousands of matches of a pattern
    // took a second.
    auto references = [](const QString& text) {
        QHash<QString, qint64> counts;
        const int n = text.size();
        for (int i = text.indexOf(QLatin1Char('&')); i >= 0 && i < n; i = text.indexOf(QLatin1Char('&'), i + 1)) {
            int end = i + 1;
            while (end < n) {
                const QChar c = text.at(end);
                if (c == QLatin1Char(';') || c == QLatin1Char('&') || c == QLatin1Char('<') || c == QLatin1Char('>')
                    || c == QLatin1Char('"') || c == QLatin1Char('\'') || c.isSpace())
                    break;
                ++end;
            }
            if (end < n && end > i + 1 && text.at(end) == QLatin1Char(';'))
                ++counts[text.mid(i + 1, end - i - 1)];
        }
        return counts;
    };
    // Each entity's full length, its own references expanded.
    QHash<QString, qint64> lengths;
    QSet<QString> open;
    std::function<qint64(const QString&)> lengthOf = [&](const QString& name) -> qint64 {
        const auto known = lengths.constFind(name);
        if (known != lengths.constEnd())
            return known.value();
        if (open.contains(name))
            return -1;
        open.insert(name);
        const QString value = entities.value(name);
        qint64 length = value.size();
        const QHash<QString, qint64> inner = references(value);
        for (auto it = inner.constBegin(); it != inner.constEnd() && length >= 0; ++it) {
            if (!entities.contains(it.key()))
                continue;
            const qint64 one = lengthOf(it.key());
            if (one < 0 || (one > 0 && it.value() > (LLONG_MAX / 4) / one))
                length = -1;
            else
                length = qMin<qint64>(length + one * it.value(), LLONG_MAX / 4);
        }
        open.remove(name);
        lengths.insert(name, length);
        return length;
    };
    qint64 total = 0;
    const QHash<QString, qint64> used = references(QString::fromUtf8(bytes));
    for (auto it = used.constBegin(); it != used.constEnd(); ++it) {
        if (!entities.contains(it.key()))
            continue;
        const qint64 one = lengthOf(it.key());
        if (one < 0 || (one > 0 && it.value() > (LLONG_MAX / 4) / one))
            return -1;
        total = qMin<qint64>(total + one * it.value(), LLONG_MAX / 4);
    }
    return total;
}

// The pages' tab widget, readable whatever a host's style sheet says of tabs
// and check boxes elsewhere.
class SettingsTabs : public QTabWidget
{
public:
    SettingsTabs()
    {
        // The pages stand on the light face of the tab widget, whatever
        // colour a host gives check boxes for its dark pages: a check box in
        // light grey here reads as disabled.
        setStyleSheet(QStringLiteral("QCheckBox, QRadioButton{color: palette(window-text);}"));
    }

    // A host's sheet may give tabs a fixed width meant for other tabs (the
    // chord strip's: "ansparen" was what showed of "Transparency"); these
    // are made as wide as the widest label, with room for a larger font.
    void fitTabsToLabels()
    {
        int widest = 0;
        for (int i = 0; i < count(); ++i)
            widest = qMax(widest, tabBar()->fontMetrics().horizontalAdvance(tabText(i)));
        if (widest > 0)
            tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab{min-width: %1px; width: %1px;}")
                                        .arg(widest + widest / 4 + 24));
    }
};

} // namespace

SettingsDialog::SettingsDialog(QWidget* parent)
    : QDialog(parent)
{
    WindowFit::keepOnScreen(this);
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
    tabWidget = new SettingsTabs;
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
    static_cast<SettingsTabs*>(tabWidget)->fitTabsToLabels();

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

QString SettingsDialog::importProblem(const QByteArray& bytes)
{
    if (bytes.size() > maximumImportBytes)
        return tr("it is larger than %1 MB").arg(maximumImportBytes / (1024 * 1024));
    // Read once as a stream first, which holds no more than one element at
    // a time, to see how deep the document goes and how far its entities
    // expand.
    QXmlStreamReader reader(bytes);
    reader.setNamespaceProcessing(false);
    reader.setEntityExpansionLimit(int(qMin<qint64>(maximumImportExpansion, INT_MAX)));
    static const QRegularExpression parameterEntity(QStringLiteral("<!ENTITY\\s+%"));
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD: {
            // Entities declared through other entities cannot be counted
            // from the declarations alone.
            if (reader.text().toString().contains(parameterEntity))
                return tr("it declares entities through other entities");
            QHash<QString, QString> entities;
            for (const QXmlStreamEntityDeclaration& entity : reader.entityDeclarations()) {
                if (entity.systemId().isEmpty() && entity.publicId().isEmpty())
                    entities.insert(entity.name().toString(), entity.value().toString());
            }
            const qint64 expansion = entityExpansion(entities, bytes);
            if (expansion < 0 || expansion > maximumImportExpansion)
                return tr("its entities expand to more than %1 characters").arg(maximumImportExpansion);
            break;
        }
        case QXmlStreamReader::StartElement:
            if (++depth > maximumImportDepth)
                return tr("its elements are nested more than %1 deep").arg(maximumImportDepth);
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    if (reader.hasError())
        return tr("it is not a settings file (line %1: %2)").arg(reader.lineNumber()).arg(reader.errorString());
    return QString();
}

bool SettingsDialog::importText(const QByteArray& bytes, QString* problem)
{
    const QString why = importProblem(bytes);
    if (problem)
        *problem = why;
    if (!why.isEmpty())
        return false;
    // Parsed from the raw bytes: the parser reads the encoding the file
    // declares, and UTF-8 when it declares none, as export writes.
    QDomDocument document;
    QString message;
    int line = 0;
    if (!document.setContent(bytes, false, &message, &line)) {
        if (problem)
            *problem = tr("it is not a settings file (line %1: %2)").arg(line).arg(message);
        return false;
    }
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
    // A failed export leaves an earlier file as it was.
    const QString problem = MTools::FileSaver::save(path, text);
    if (app)
        app->setLastSaveFolderFromFile(chosen);
    if (!problem.isEmpty())
        MMessageBox::warning(this, tr("Save Settings"), tr("The settings could not be saved: %1.").arg(problem));
}

void SettingsDialog::slotLoadSettings()
{
    App* app = App::instance();
    const QString startPath = (app ? app->lastOpenFolder() : QString()) + "/";
    const QString chosen = FileDialog::getOpenFileName(this, tr("Load Settings"), startPath, fileFilter);
    if (chosen.isEmpty())
        return;
    // Only a regular file is read: a named pipe would hold the window until
    // something wrote to it.
    QString problem;
    const QByteArray bytes = MTools::RegularFile::read(chosen, maximumImportBytes, &problem);
    if (problem.isEmpty())
        importText(bytes, &problem);
    if (app)
        app->setLastOpenFolderFromFile(chosen);
    if (!problem.isEmpty())
        MMessageBox::warning(this, tr("Load Settings"), tr("The settings could not be loaded: %1.").arg(problem));
}

} // namespace QMWidgets
