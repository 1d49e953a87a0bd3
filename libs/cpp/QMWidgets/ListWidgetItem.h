#pragma once

#include <QListWidgetItem>
#include <QString>

namespace QMWidgets {

// A list item that remembers the file of its picture. The path is not item
// data: a clone made by the view is a plain item without it.
class ListWidgetItem : public QListWidgetItem
{
public:
    explicit ListWidgetItem(QListWidget* view = nullptr, int type = Type);
    explicit ListWidgetItem(const QString& text, QListWidget* view = nullptr, int type = Type);
    ListWidgetItem(const QIcon& icon, const QString& text, QListWidget* view = nullptr, int type = Type);
    // A copy starts without a path, like every other new item.
    explicit ListWidgetItem(const QListWidgetItem& other);
    ListWidgetItem(const ListWidgetItem& other);
    ~ListWidgetItem() override;

    ListWidgetItem& operator=(const ListWidgetItem&) = delete;

    void setFilePath(const QString& path);
    QString filePath() const;

private:
    QString m_filePath;
};

} // namespace QMWidgets
