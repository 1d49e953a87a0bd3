#pragma once

#include <QDialog>

class QPushButton;

namespace QMWidgets {

class HelpViewArea;

// The introductory slide show: the slides cycle every four seconds, a click
// on a slide number shows that slide, and the user can decline to see the
// show at start.
class HelpDialog : public QDialog
{
    Q_OBJECT
public:
    explicit HelpDialog(QWidget* parent = nullptr);

    void addSlide(const QString& filePath);

    // False once the user chose "Never show on start".
    static bool isShownAtStart();

    // The nine introduction slides below the resources folder in the slide
    // language: the given language when it is "en", "de" or "ru", else "en".
    static QStringList slideFileNames(const QString& resourcesPath, const QString& language);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private slots:
    void slotReject();
    void slotNeverShowItAgain();

private:
    QPushButton* m_neverShowButton = nullptr;
    HelpViewArea* m_viewArea = nullptr;
};

} // namespace QMWidgets
