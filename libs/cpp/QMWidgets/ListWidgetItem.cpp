/*
 * Adds a file path to the standard list item. Every constructor starts with an empty path, the
 * copying ones too, so the path has to be set after construction.
 */
#include "ListWidgetItem.h"

namespace QMWidgets {

ListWidgetItem::ListWidgetItem(QListWidget* view, int type)
    : QListWidgetItem(view, type)
    , m_filePath(QLatin1String(""))
{
}

ListWidgetItem::ListWidgetItem(const QString& text, QListWidget* view, int type)
    : QListWidgetItem(text, view, type)
    , m_filePath(QLatin1String(""))
{
}

ListWidgetItem::ListWidgetItem(const QIcon& icon, const QString& text, QListWidget* view, int type)
    : QListWidgetItem(icon, text, view, type)
    , m_filePath(QLatin1String(""))
{
}

ListWidgetItem::ListWidgetItem(const QListWidgetItem& other)
    : QListWidgetItem(other)
    , m_filePath(QLatin1String(""))
{
}

// Goes through the constructor for plain items on purpose of the same result: text, icon and other
// item data are copied, the path is not.
ListWidgetItem::ListWidgetItem(const ListWidgetItem& other)
    : ListWidgetItem(static_cast<const QListWidgetItem&>(other))
{
}

ListWidgetItem::~ListWidgetItem() = default;

void ListWidgetItem::setFilePath(const QString& path)
{
    m_filePath = path;
}

QString ListWidgetItem::filePath() const
{
    return m_filePath;
}

} // namespace QMWidgets
