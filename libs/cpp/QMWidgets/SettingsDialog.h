#pragma once

#include <QDialog>
#include <QMap>
#include <QVector>

class QDomDocument;
class QDomNode;
class QTabWidget;

namespace QMWidgets {

// The tabbed settings dialog, assembled at its first show from the pages a
// host registered. It applies all pages at once and exports or imports all
// their settings as one XML file.
class SettingsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit SettingsDialog(QWidget* parent = nullptr);
    ~SettingsDialog() override;

    // Stores the page under the name (replacing an earlier page of that
    // name) and appends the name to the registration order.
    static void registerSettingsWidget(const QString& name, QWidget* page);
    // Hands each child element of `root` to the pages whose settingsName()
    // equals its tag.
    static void loadFromDom(const QDomNode& root);
    // The export file's text for the registered pages, in name order.
    static QByteArray exportText();
    // Reads an export file's bytes into the pages (without applying them);
    // false, with why in `problem`, when they are not a settings file the
    // pages can take.
    static bool importText(const QByteArray& bytes, QString* problem = nullptr);
    // Why `bytes` would not be imported, in words a user can read after
    // "could not be loaded: "; empty when they would. Files larger, nested
    // deeper or expanding further than any settings export are refused
    // before the document is built: building them would take minutes,
    // gigabytes or more stack than there is.
    static QString importProblem(const QByteArray& bytes);
    static constexpr qint64 maximumImportBytes = 4 * 1024 * 1024;
    static constexpr int maximumImportDepth = 256;
    static constexpr qint64 maximumImportExpansion = 4 * 1024 * 1024;

    // Name to page, walked in name order by Apply, export and import. A page
    // destroyed by its owner drops out by itself, so that no entry is left
    // pointing at a page that is gone.
    static QMap<QString, QWidget*> settingsWidgets;
    // The names in registration order; the tabs follow it.
    static QVector<QString> settingsNames;

    static const char* const fileExtension;
    static const char* const fileFilter;

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void slotOk();
    void slotApply();
    void slotLoadSettings();
    void slotSaveSettings();

private:
    void buildUi();

    bool uiBuilt = false;
    QTabWidget* tabWidget = nullptr;
};

} // namespace QMWidgets
